// A recipe: up to four ingredient templates in fixed positions and the template it makes.
// Recipes are XML files under assets/recipes/ (see ItemCatalogue.h), named by their file.
//
// Ingredients and the result are held by template name; an empty name is an empty position.
//
// Empty positions are matched against empty slots: where the recipe has no ingredient, the
// slot must hold no item (not `valid`). A recipe is a shape in a four-slot grid, and an item in
// a place the recipe does not use would otherwise be either consumed by a craft that did not
// ask for it or left behind unnoticed; requiring the grid to match the recipe exactly leaves
// neither case. Slots past the recipe's positions are not looked at, amounts are not compared.
#pragma once

#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "inventory/items/Item.h"

struct RecipeTemplate {
    static constexpr int recipeSize = 4;
    static constexpr std::string_view XmlName = "RecipeTemplate";

    std::string assetName;  // the key in the catalogue; not a field of the file

    std::vector<std::string> ingredients = std::vector<std::string>(recipeSize);
    std::string result;

    template <class V>
    void Fields(V& v) {
        v("ingredients", ingredients);
        v("result", result);
    }

    // Whether the items in `slots` (position by position) make this recipe. A recipe without
    // any ingredient never crafts; fewer slots than positions never craft.
    bool CanCraftWith(std::span<const Item> slots) const;

    // Keeps exactly recipeSize positions: pads with empty positions, drops those past the last.
    void Validate();

    using Catalogue = std::map<std::string, RecipeTemplate, std::less<>>;

    // The recipe catalogue of the running game, built on first request.
    static const Catalogue& dict();
};
