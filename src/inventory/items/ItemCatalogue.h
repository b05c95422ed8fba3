// The catalogues of item templates and recipes of one running game, kept in its engine's
// services (ItemCatalogue::Current()), so that two engines in one process each load their own.
//
// Each catalogue is built on its first request from the XML files under its folder and its
// subfolders (assets/items/ and assets/recipes/ of the game's assets): a file's name without
// ".xml" is its asset name. Files whose names start with '.' (editor leftovers) are skipped.
//
// A catalogue is all or nothing: two files of the same name, a file that does not read as its
// type, a missing folder, or a recipe that names a template the item catalogue lacks (or more
// than four ingredients) fail the build with one logged error naming the file, and the
// catalogue stays empty for the rest of the run (the error is kept in BuildError and not
// logged again). A recipe listing fewer than four ingredients is padded with empty positions.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "inventory/items/ItemTemplate.h"
#include "inventory/items/RecipeTemplate.h"

class ItemCatalogue {
public:
    // The game's assets folder: an installed game's (PREFIX/share/emberwild), else the source
    // tree's.
    static std::filesystem::path DefaultAssetsFolder();

    explicit ItemCatalogue(std::filesystem::path assetsFolder = DefaultAssetsFolder());

    // The catalogue of the running game (made with the default folder on first use).
    static ItemCatalogue& Current();

    const ItemTemplate::Catalogue& Templates();
    const RecipeTemplate::Catalogue& Recipes();

    // The template of that name, or null (no log: for callers that check).
    const ItemTemplate* FindTemplate(std::string_view name);

    bool TemplatesBuilt() const { return templatesBuilt_; }
    bool RecipesBuilt() const { return recipesBuilt_; }
    // Why a build failed; empty when it succeeded or has not run.
    const std::string& TemplatesError() const { return templatesError_; }
    const std::string& RecipesError() const { return recipesError_; }

    const std::filesystem::path& AssetsFolder() const { return assetsFolder_; }

private:
    std::filesystem::path assetsFolder_;
    ItemTemplate::Catalogue templates_;
    RecipeTemplate::Catalogue recipes_;
    bool templatesBuilt_ = false;
    bool recipesBuilt_ = false;
    std::string templatesError_;
    std::string recipesError_;
};
