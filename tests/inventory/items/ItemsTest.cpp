// The item model: tooltips, template lookups through the catalogue, the game's own item and
// recipe files, the crafting test, and the ways a catalogue build fails.
#include <gtest/gtest.h>

#include "support/TempDir.h"
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Services.h"
#include "inventory/items/Item.h"
#include "inventory/items/ItemCatalogue.h"
#include "inventory/items/ItemTemplate.h"
#include "inventory/items/RecipeTemplate.h"

namespace {

namespace fs = std::filesystem;

// Fixes the folder's name prefix so that the class can be default constructed, both as a fixture
// member and as a local.
class TempDir : public ew::test::TempDir {
public:
    TempDir() : ew::test::TempDir("ew-items-test") {}
};

// Creates the parent folders first, so a test can write to a nested path such as
// items/tools/Wood.xml in one call. A failed open is a fatal failure, but ASSERT_NE only returns
// from this function: the calling test goes on without the file.
void WriteText(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::FILE* f = std::fopen(file.c_str(), "wb");
    ASSERT_NE(f, nullptr) << file;
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

std::string TemplateXml(const std::string& fields) {
    return "<ItemTemplate>" + fields + "</ItemTemplate>";
}

std::string RecipeXml(const std::vector<std::string>& ingredients, const std::string& result) {
    std::string text = "<RecipeTemplate><ingredients>";
    for (const std::string& name : ingredients)
        text += "<string>" + name + "</string>";
    return text + "</ingredients><result>" + result + "</result></RecipeTemplate>";
}

// Puts a catalogue over `folder` into the services the item code reads, and takes it out after.
class CatalogueFixture : public ::testing::Test {
protected:
    // Only constructs the catalogue; the files are read on the first request for templates or
    // recipes. Tests can therefore start a LogCapture after this call and still catch what the
    // build logs.
    ItemCatalogue& Use(const fs::path& folder) { return ew::Services::Current().Emplace<ItemCatalogue>(folder); }
    // Runs before the fixture's members are destroyed, so the catalogue is gone before tmp is, and
    // the next test starts without one.
    void TearDown() override { ew::Services::Current().Remove<ItemCatalogue>(); }
    TempDir tmp;
};

// The four numbers differ from each other and one is negative, so a tooltip that mixes up two
// bonuses or drops a sign cannot pass.
ItemTemplate Template(const std::string& name, const std::string& toolTip) {
    ItemTemplate t;
    t.assetName = name;
    t.category = "Weapon";
    t.toolTip = toolTip;
    t.equipDamageBonus = 4;
    t.equipDefenseBonus = -2;
    t.equipHealthBonus = 10;
    t.usageHealth = 5;
    t.destroyable = true;
    return t;
}

TEST(ItemTooltip, FillsEachPlaceholderEverywhereInOrder) {
    struct Row {
        const char* pattern;
        const char* name;
        const char* category;
        bool destroyable;
        const char* expected;
    };
    // The name is filled in before the amount, so "Axe x{AMOUNT}" becomes "Axe x3". The category
    // comes after the name, so a {NAME} it brings in stays. A name of "{NAME}" is put in once and
    // not searched again for itself. Lower case or unclosed placeholders remain plain text.
    const Row rows[] = {
        {"{NAME} and {NAME}", "Axe", "Weapon", true, "Axe and Axe"},
        {"{NAME}: no amount here", "Axe", "Weapon", true, "Axe: no amount here"},
        {"{EQUIPDAMAGEBONUS}/{EQUIPDEFENSEBONUS}/{EQUIPHEALTHBONUS}/{USAGEHEALTH}/{AMOUNT}", "Axe", "Weapon", true,
         "4/-2/10/5/3"},
        {"{DESTROYABLE} {DESTROYABLE}", "Axe", "Weapon", true, "Yes Yes"},
        {"{DESTROYABLE}", "Axe", "Weapon", false, "No"},
        // later steps search what earlier ones put in, earlier steps do not see later text
        {"{NAME}", "Axe x{AMOUNT}", "Weapon", true, "Axe x3"},
        {"{CATEGORY}", "Axe", "Tool {NAME}", true, "Tool {NAME}"},
        {"{NAME}", "{NAME}", "Weapon", true, "{NAME}"},
        {"{name} {AMOUNT", "Axe", "Weapon", true, "{name} {AMOUNT"},
        {"", "Axe", "Weapon", true, ""},
    };
    for (const Row& row : rows) {
        ItemTemplate t = Template(row.name, row.pattern);
        t.category = row.category;
        t.destroyable = row.destroyable;
        EXPECT_EQ(FillTooltip(t, Item(t, 3)), row.expected) << row.pattern;
    }
}

TEST_F(CatalogueFixture, DefaultItemHasNoTemplateWithoutBuildingTheCatalogue) {
    ItemCatalogue& catalogue = Use(tmp.path() / "no-such-folder");
    ew::LogCapture log;
    EXPECT_FALSE(Item().TemplateExists());
    // This tells an early no from a failed lookup: had the item searched for its template, the
    // catalogue would have been built.
    EXPECT_FALSE(catalogue.TemplatesBuilt());
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(CatalogueFixture, AMissingTemplateIsAnErrorNotACrash) {
    WriteText(tmp.path() / "items" / "Wood.xml", TemplateXml("<maxStack>64</maxStack><toolTip>{NAME}</toolTip>"));
    Use(tmp.path());
    Item ghost;
    ghost.name = "Ghost";
    ghost.valid = true;
    ghost.amount = 2;
    ew::LogCapture log;
    EXPECT_FALSE(ghost.TemplateExists());
    EXPECT_TRUE(log.Lines().empty());  // asking is not a mistake
    EXPECT_EQ(ghost.Template(), nullptr);
    EXPECT_EQ(ghost.maxStack(), 0);
    EXPECT_EQ(ghost.Tooltip(), "");
    // One error each from Template(), maxStack() and Tooltip(); TemplateExists() adds none. The
    // last two also fall back to 0 and an empty text, so callers get a value either way.
    EXPECT_EQ(log.Count(ew::LogLevel::Error), 3);
    EXPECT_TRUE(log.Contains("Item \"Ghost\" has no template in the item catalogue"));

    Item wood = ghost;
    wood.name = "Wood";
    EXPECT_TRUE(wood.TemplateExists());
    EXPECT_EQ(wood.maxStack(), 64);
}

// the game's own data files: they load, and say what the game's items are
TEST_F(CatalogueFixture, TheGamesItemFilesDescribeTheirItems) {
    ItemCatalogue& catalogue = Use(ItemCatalogue::DefaultAssetsFolder());
    // Started before the first lookup, so warnings and errors from building the real files count
    // towards the zero expected at the end.
    ew::LogCapture log;
    struct Row {
        const char* name;
        const char* category;
        int maxStack;
    };
    for (const Row& row : {Row{"Wood", "Material", 64}, Row{"Stone", "Material", 64}, Row{"Stick", "Material", 64},
                           Row{"Apple", "Food", 16}, Row{"StoneAxe", "Weapon", 1}, Row{"WoodenShield", "Shield", 1}}) {
        const ItemTemplate* t = catalogue.FindTemplate(row.name);
        // Stops the test on a missing item, since t is dereferenced next. It also covers the
        // unchecked FindTemplate() results for Apple, StoneAxe, Stone and Stick further down.
        ASSERT_NE(t, nullptr) << row.name;
        Item item(*t, 1);
        EXPECT_EQ(item.name, row.name);
        EXPECT_TRUE(item.valid);
        EXPECT_EQ(item.category(), row.category) << row.name;
        EXPECT_EQ(item.maxStack(), row.maxStack) << row.name;
    }
    EXPECT_EQ(Item(*catalogue.FindTemplate("Apple"), 3).Tooltip(), "Apple (3)\nEat to heal 5.");
    EXPECT_EQ(Item(*catalogue.FindTemplate("StoneAxe"), 1).Tooltip(), "StoneAxe\nDamage +4\nDestroyable: Yes");

    const RecipeTemplate::Catalogue& recipes = RecipeTemplate::dict();
    EXPECT_EQ(catalogue.RecipesError(), "");
    ASSERT_TRUE(recipes.contains("StoneAxe"));
    const RecipeTemplate& axe = recipes.at("StoneAxe");
    EXPECT_EQ(axe.result, "StoneAxe");
    const ItemTemplate& stone = *catalogue.FindTemplate("Stone");
    const ItemTemplate& stick = *catalogue.FindTemplate("Stick");
    // The recipe reads Stone, Stone, nothing, Stick. The default item fits the blank third
    // position, and the stack of 9 matches as well as a single stone because amounts are not
    // compared.
    EXPECT_TRUE(axe.CanCraftWith(std::vector<Item>{Item(stone, 1), Item(stone, 9), Item(), Item(stick, 1)}));
    EXPECT_EQ(log.Count(ew::LogLevel::Error) + log.Count(ew::LogLevel::Warning), 0);
}

Item Slot(const char* name) {
    Item item;
    item.name = name;
    item.valid = true;
    item.amount = 1;
    return item;
}

TEST(RecipeTemplate, CanCraftWithMatchesPositionByPosition) {
    RecipeTemplate axe;
    axe.ingredients = {"Stone", "Stone", "", "Stick"};
    Item notValid = Slot("Stone");
    notValid.valid = false;
    Item many = Slot("Stone");
    many.amount = 40;
    struct Row {
        const char* what;
        std::vector<Item> slots;
        bool crafts;
    };
    // In the swapped row the first two slots match, then the third holds a Stick where the recipe
    // wants nothing, so the answer is no. Three matching slots fail too, as nothing stands for the
    // fourth position.
    const Row rows[] = {
        {"exact", {Slot("Stone"), Slot("Stone"), Item(), Slot("Stick")}, true},
        {"amounts are not compared", {many, Slot("Stone"), Item(), Slot("Stick")}, true},
        {"slots past the positions are not looked at",
         {Slot("Stone"), Slot("Stone"), Item(), Slot("Stick"), Slot("Wood")},
         true},
        {"three slots", {Slot("Stone"), Slot("Stone"), Item()}, false},
        {"no slots", {}, false},
        {"wrong item", {Slot("Stone"), Slot("Wood"), Item(), Slot("Stick")}, false},
        {"swapped", {Slot("Stone"), Slot("Stone"), Slot("Stick"), Item()}, false},
        {"named but not valid", {notValid, Slot("Stone"), Item(), Slot("Stick")}, false},
        {"missing ingredient", {Slot("Stone"), Item(), Item(), Slot("Stick")}, false},
        {"an item where the recipe has none", {Slot("Stone"), Slot("Stone"), Slot("Wood"), Slot("Stick")}, false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(axe.CanCraftWith(row.slots), row.crafts) << row.what;

    // a recipe without ingredients crafts nothing, whatever is offered
    RecipeTemplate empty;
    for (const std::vector<Item>& slots : {std::vector<Item>(4), std::vector<Item>(4, Slot("Stone"))}) {
        EXPECT_FALSE(empty.CanCraftWith(slots));
        empty.ingredients.clear();
        EXPECT_FALSE(empty.CanCraftWith(slots));
        // Pads the cleared list to four blank positions, so the second round first offers four
        // stones to a recipe of blanks, then clears it and asks again with no positions at all.
        empty.Validate();
    }
}

TEST(RecipeTemplate, ValidateKeepsExactlyFourPositions) {
    struct Row {
        std::vector<std::string> before;
        std::vector<std::string> after;
    };
    // Padding goes at the end and cutting takes from the end: three names gain one blank, six lose
    // E and F. A blank in the middle stays, or C and D would move to other slots.
    const Row rows[] = {
        {{}, {"", "", "", ""}},
        {{"A", "B", "C"}, {"A", "B", "C", ""}},
        {{"A", "", "C", "D"}, {"A", "", "C", "D"}},
        {{"A", "B", "C", "D", "E", "F"}, {"A", "B", "C", "D"}},
    };
    for (const Row& row : rows) {
        RecipeTemplate recipe;
        recipe.ingredients = row.before;
        recipe.Validate();
        EXPECT_EQ(recipe.ingredients, row.after) << row.before.size();
    }
}

TEST_F(CatalogueFixture, RecipesWithFewerPositionsArePaddedOnLoading) {
    WriteText(tmp.path() / "items" / "Wood.xml", TemplateXml(""));
    // an editor's leftover and a note are not assets
    WriteText(tmp.path() / "recipes" / ".Plank.xml", "<half");
    // Both stray files hold broken XML, so reading either one would fail the build and leave
    // Recipes() empty.
    WriteText(tmp.path() / "recipes" / "notes.txt", "<half");
    WriteText(tmp.path() / "items" / "Plank.xml", TemplateXml(""));
    WriteText(tmp.path() / "recipes" / "Plank.xml", RecipeXml({"Wood"}, "Plank"));
    ItemCatalogue& catalogue = Use(tmp.path());
    const RecipeTemplate::Catalogue& recipes = catalogue.Recipes();
    ASSERT_TRUE(recipes.contains("Plank")) << catalogue.RecipesError();
    EXPECT_EQ(recipes.at("Plank").ingredients, (std::vector<std::string>{"Wood", "", "", ""}));
    EXPECT_EQ(recipes.at("Plank").assetName, "Plank");
}

struct BrokenAssets {
    // Doubles as the suffix of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;  // path under the assets folder, content
    bool recipesOnly;                                        // the templates still build
    const char* message;
};

class CatalogueRefuses : public CatalogueFixture, public ::testing::WithParamInterface<BrokenAssets> {};

TEST_P(CatalogueRefuses, TheWholeBuildWithOneError) {
    // A good template that each case starts from: recipes can refer to Wood, and duplicate_names
    // needs it as the first of its pair.
    WriteText(tmp.path() / "items" / "Wood.xml", TemplateXml("<maxStack>64</maxStack>"));
    for (const auto& [path, content] : GetParam().files)
        WriteText(tmp.path() / path, content);
    ItemCatalogue& catalogue = Use(tmp.path());
    ew::LogCapture log;
    // Asking for the recipes builds the templates first, since recipes are checked against them,
    // so one call reaches both kinds of failure.
    const RecipeTemplate::Catalogue& recipes = catalogue.Recipes();
    EXPECT_TRUE(recipes.empty());
    // All or nothing: a single bad item file leaves no templates, although Wood.xml is fine,
    // whereas a bad recipe file costs only the recipes.
    EXPECT_EQ(catalogue.Templates().empty(), !GetParam().recipesOnly);
    const std::string& error = GetParam().recipesOnly ? catalogue.RecipesError() : catalogue.TemplatesError();
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
    const int errors = log.Count(ew::LogLevel::Error);
    EXPECT_EQ(errors, GetParam().recipesOnly ? 1 : 2);  // templates broken: the recipes say why they are missing

    // later requests neither rebuild nor log again
    Item wood;
    wood.name = "Wood";
    EXPECT_EQ(wood.TemplateExists(), GetParam().recipesOnly);
    catalogue.Recipes();
    EXPECT_EQ(log.Count(ew::LogLevel::Error), errors);
}

// Names are compared across subfolders, so the two Board.xml files clash although their paths
// differ. Five ingredients are refused here, even though Validate() would cut such a list to four.
// The no_recipe_folder case writes nothing of its own: with items/Wood.xml alone there is no
// recipes folder.
INSTANTIATE_TEST_SUITE_P(
    Files, CatalogueRefuses,
    ::testing::Values(
        BrokenAssets{"duplicate_names",
                     {{"items/tools/Wood.xml", TemplateXml("")}},
                     false,
                     "two item templates are named \"Wood\": "},
        BrokenAssets{"bad_number",
                     {{"items/Stone.xml", TemplateXml("\n<maxStack>lots</maxStack>")}},
                     false,
                     "Stone.xml: line 2: <ItemTemplate/maxStack> \"lots\" is not a 32-bit integer"},
        BrokenAssets{"wrong_root",
                     {{"items/Stone.xml", RecipeXml({}, "Wood")}},
                     false,
                     "Stone.xml: line 1: <RecipeTemplate> is the root element"},
        BrokenAssets{"malformed", {{"items/Stone.xml", "<ItemTemplate>"}}, false, "Stone.xml: line 1: malformed XML"},
        BrokenAssets{"duplicate_recipes",
                     {{"recipes/a/Board.xml", RecipeXml({"Wood"}, "Wood")},
                      {"recipes/b/Board.xml", RecipeXml({"Wood"}, "Wood")}},
                     true,
                     "two recipes are named \"Board\""},
        BrokenAssets{"unknown_ingredient",
                     {{"recipes/Board.xml", RecipeXml({"Wood", "Nail"}, "Wood")}},
                     true,
                     "Board.xml: the recipe needs \"Nail\", which is not an item template"},
        BrokenAssets{"unknown_result",
                     {{"recipes/Board.xml", RecipeXml({"Wood"}, "Board")}},
                     true,
                     "makes \"Board\", which is not an item template"},
        BrokenAssets{"five_ingredients",
                     {{"recipes/Board.xml", RecipeXml({"Wood", "Wood", "Wood", "Wood", "Wood"}, "Wood")}},
                     true,
                     "lists 5 ingredients, a recipe has 4 positions"},
        BrokenAssets{"no_recipe_folder", {}, true, "recipes: the folder is missing"}),
    [](const auto& info) { return std::string(info.param.what); });

// two engines in one process: items look up the catalogue of the engine the game runs in
TEST(ItemCatalogue, EachEngineHasItsOwn) {
    TempDir tmp;
    WriteText(tmp.path() / "a" / "items" / "Wood.xml", TemplateXml(""));
    WriteText(tmp.path() / "b" / "items" / "Stone.xml", TemplateXml(""));
    Item wood;
    wood.name = "Wood";
    Item stone;
    stone.name = "Stone";
    ew::Engine first;
    first.services().Emplace<ItemCatalogue>(tmp.path() / "a");
    {
        // While this engine exists it is the current one, so Stone is found and Wood is not. Its
        // end makes the first engine current again, and the same two items then give the opposite
        // answers: an item keeps no catalogue of its own.
        ew::Engine second;
        second.services().Emplace<ItemCatalogue>(tmp.path() / "b");
        EXPECT_TRUE(stone.TemplateExists());
        EXPECT_FALSE(wood.TemplateExists());
    }
    EXPECT_TRUE(wood.TemplateExists());
    EXPECT_FALSE(stone.TemplateExists());
}

}  // namespace
