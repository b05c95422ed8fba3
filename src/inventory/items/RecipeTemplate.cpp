// Recipes: the crafting test and the fixed number of positions (see RecipeTemplate.h).
#include "inventory/items/RecipeTemplate.h"

#include <algorithm>

// An empty slot fits an empty position, so without this test a recipe with no ingredients would
// match an empty grid.
bool RecipeTemplate::CanCraftWith(std::span<const Item> slots) const {
    const bool anyIngredient =
        std::any_of(ingredients.begin(), ingredients.end(), [](const std::string& name) { return !name.empty(); });
    if (!anyIngredient)
        return false;
    // The loop indexes slots by ingredient position, and a span does not check its bounds.
    if (slots.size() < ingredients.size())
        return false;
    for (std::size_t i = 0; i < ingredients.size(); ++i) {
        const Item& slot = slots[i];
        if (ingredients[i].empty()) {
            if (slot.valid)
                return false;
        } else if (!slot.valid || slot.name != ingredients[i]) {
            return false;
        }
    }
    return true;
}

void RecipeTemplate::Validate() {
    // Two names gain two empty strings; six keep the first four.
    ingredients.resize(recipeSize);
}
