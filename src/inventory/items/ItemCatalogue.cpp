// Building the item and recipe catalogues from their data files (see ItemCatalogue.h).
#include "inventory/items/ItemCatalogue.h"

#include <algorithm>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/Services.h"
#include "engine/xml/XmlSerializer.h"

namespace fs = std::filesystem;

namespace {

// The asset files of one folder, in path order so that a build reports the same file first on
// every machine.
bool ListAssetFiles(const fs::path& folder, std::vector<fs::path>& files, std::string& error) {
    // The error_code overloads are used so that a file system failure becomes a message for the
    // caller instead of an exception.
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        error = folder.string() + ": the folder is missing";
        return false;
    }
    // Subfolders that may not be opened are passed over without an error, so their assets are
    // simply absent.
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const fs::path& path = it->path();
        // Names starting with a dot are ignored, and a folder of that kind is not descended into
        // either.
        if (path.filename().string().starts_with(".")) {
            if (it->is_directory(ec))
                it.disable_recursion_pending();
            continue;
        }
        // The extension is compared exactly, so "apple.XML" is not picked up.
        if (it->is_regular_file(ec) && path.extension() == ".xml")
            files.push_back(path);
    }
    // A listing broken off halfway is refused as a whole, so an incomplete set of files is never
    // loaded as if it were complete.
    if (ec) {
        error = folder.string() + ": cannot be listed (" + ec.message() + ")";
        return false;
    }
    std::sort(files.begin(), files.end());
    return true;
}

// Loads every asset of type T under `folder` into `catalogue`, keyed by file name; `check` may
// refuse (or settle) each loaded asset.
template <class T, class Catalogue, class Check>
bool LoadAssets(const fs::path& folder, std::string_view kind, Catalogue& catalogue, std::string& error, Check check) {
    std::vector<fs::path> files;
    if (!ListAssetFiles(folder, files, error))
        return false;
    std::map<std::string, fs::path, std::less<>> seen;
    for (const fs::path& file : files) {
        std::string name = file.stem().string();
        if (auto [at, fresh] = seen.emplace(name, file); !fresh) {
            error = "two " + std::string(kind) + "s are named \"" + name + "\": " + at->second.string() + " and " +
                    file.string();
            return false;
        }
        ew::XmlLoadResult<T> loaded = ew::XmlSerializer<T>::Load(file);
        // Warnings are logged before the value is tested, so they appear even for a file that then
        // fails to load; on their own they do not refuse it.
        for (const std::string& warning : loaded.report.warnings)
            ew::Log::Warning(file.string() + ": " + warning);
        if (!loaded.value) {
            error = file.string() + ": " + (loaded.report.Failed() ? loaded.report.error : "cannot be read");
            return false;
        }
        // The name comes from the file, which keeps assetName equal to the catalogue key; items
        // copy it and look themselves up by it.
        loaded.value->assetName = name;
        if (!check(*loaded.value, file, error))
            return false;
        // The name is moved only now, after its last use. Assets accepted before a later failure
        // stay in the map, which is why callers pass a local one and keep it only on success.
        catalogue.emplace(std::move(name), std::move(*loaded.value));
    }
    return true;
}

bool CheckRecipe(RecipeTemplate& recipe, const ItemTemplate::Catalogue& templates, const fs::path& file,
                 std::string& error) {
    const std::string where = file.string() + ": the recipe";
    // Counted before Validate() runs, so the message reports the number of ingredients the file
    // really lists.
    if (recipe.ingredients.size() > static_cast<std::size_t>(RecipeTemplate::recipeSize)) {
        error = where + " lists " + std::to_string(recipe.ingredients.size()) + " ingredients, a recipe has " +
                std::to_string(RecipeTemplate::recipeSize) + " positions";
        return false;
    }
    recipe.Validate();
    for (const std::string& ingredient : recipe.ingredients) {
        // An empty ingredient is an unused position and is allowed, whereas the result below must
        // name a template.
        if (!ingredient.empty() && !templates.contains(ingredient)) {
            error = where + " needs \"" + ingredient + "\", which is not an item template";
            return false;
        }
    }
    if (recipe.result.empty() || !templates.contains(recipe.result)) {
        error = where + " makes \"" + recipe.result + "\", which is not an item template";
        return false;
    }
    return true;
}

}  // namespace

#ifndef EW_INSTALLED_ASSETS
// Relative to the folder of the binary: /opt/game/bin joined with it normalises to
// /opt/game/share/emberwild.
#define EW_INSTALLED_ASSETS "../share/emberwild"
#endif

fs::path ItemCatalogue::DefaultAssetsFolder() {
    // an installed game keeps its assets beside its binary (PREFIX/bin and PREFIX/share/emberwild);
    // one run from its build folder has none there and reads the source tree's
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const fs::path installed = (exe.parent_path() / EW_INSTALLED_ASSETS).lexically_normal();
        // The items folder itself is looked for, so a share folder without it falls through to the
        // source tree, as does a failure to read the link.
        if (fs::is_directory(installed / "items", ec))
            return installed;
    }
    return fs::path(EW_ASSET_DIR);
}

ItemCatalogue::ItemCatalogue(fs::path assetsFolder) : assetsFolder_(std::move(assetsFolder)) {}

ItemCatalogue& ItemCatalogue::Current() {
    return ew::Services::Current().Get<ItemCatalogue>();
}

const ItemTemplate::Catalogue& ItemCatalogue::Templates() {
    if (templatesBuilt_)
        return templates_;
    // Set before loading, so a failed build is logged once and not tried again; later calls get
    // the empty catalogue.
    templatesBuilt_ = true;
    ItemTemplate::Catalogue built;
    auto accept = [](const ItemTemplate&, const fs::path&, std::string&) { return true; };
    if (LoadAssets<ItemTemplate>(assetsFolder_ / "items", "item template", built, templatesError_, accept)) {
        // Reached only when every file loaded: one bad file leaves no templates at all rather than
        // some of them.
        templates_ = std::move(built);
    } else {
        ew::Log::Error("The item templates are not available: " + templatesError_);
    }
    return templates_;
}

const RecipeTemplate::Catalogue& ItemCatalogue::Recipes() {
    if (recipesBuilt_)
        return recipes_;
    recipesBuilt_ = true;
    // Must come before the test of templatesError_, since this call is what builds the templates
    // and sets that text. The lambda keeps a reference to them to check each recipe's names.
    const ItemTemplate::Catalogue& templates = Templates();
    auto check = [&templates](RecipeTemplate& recipe, const fs::path& file, std::string& error) {
        return CheckRecipe(recipe, templates, file, error);
    };
    RecipeTemplate::Catalogue built;
    bool ok = false;
    // Without templates every recipe would be refused for its first ingredient or its result, so
    // the real cause is reported instead.
    if (!templatesError_.empty()) {
        recipesError_ = "the item templates they are made of are not available";
    } else {
        ok = LoadAssets<RecipeTemplate>(assetsFolder_ / "recipes", "recipe", built, recipesError_, check);
    }
    if (ok)
        recipes_ = std::move(built);
    else
        ew::Log::Error("The recipes are not available: " + recipesError_);
    return recipes_;
}

// The first lookup builds the templates. The result points into the catalogue's own map, so the
// caller must not delete it or keep it beyond the catalogue's life.
const ItemTemplate* ItemCatalogue::FindTemplate(std::string_view name) {
    const ItemTemplate::Catalogue& templates = Templates();
    auto it = templates.find(name);
    return it == templates.end() ? nullptr : &it->second;
}

// Goes through the current catalogue on each call, so it holds no copy of its own and may trigger
// the build.
const ItemTemplate::Catalogue& ItemTemplate::dict() {
    return ItemCatalogue::Current().Templates();
}

const RecipeTemplate::Catalogue& RecipeTemplate::dict() {
    return ItemCatalogue::Current().Recipes();
}
