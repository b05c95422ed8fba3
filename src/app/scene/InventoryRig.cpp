// The block menu's objects: a quick bar of four slots at the bottom of the screen with the held
// block's name above it, a menu button with its news mark, and the menu panel: five tabs (the
// four block categories and the dragons), each a scrolled grid of picture buttons with its
// counter of unlocked entries. The buttons are made by the menu itself from two templates.
#include "app/scene/InventoryRig.h"

#include <string>

#include "blocks/BlockModels.h"
#include "blocks/BlockUIItem.h"
#include "creatures/art/CreatureIcons.h"
#include "creatures/art/MenuPicture.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Style.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "inventory/InventoryController.h"
#include "inventory/InventoryWidgets.h"
#include "shell/ui/Texts.h"
#include "shell/ui/UiBuilders.h"

namespace ew::app {
namespace {

using namespace uib;
using Category = BlockObj::BlockCategory;

// Builds the block menu's objects on the given canvas and hands them to an InventoryController,
// which then holds the cameras, templates, button holders and quick bar items it works with.
// Control comes back the other way: slot toggles call SelectBlockPress, the menu and close buttons
// call ToggleInventory, and a tab that turns on calls ShowInventoryTab. The templates have to be
// registered before they are loaded, and the tab listeners have to be added after the loop that
// fills the rig's tabs and pages, because they work on a copy of it. At the end the first tab is
// chosen and the panel is hidden.
constexpr float kCell = 92;
// Ten cells of 92 with nine gaps of 12 take 920 + 108 = 1028 units, which fits the page content's
// 1040. An eleventh column would need 1132, so a change here or to kCell has to go with the widths
// in BuildPage.
constexpr int kColumns = 10;

// A picture button: the picture fills it (inset), an empty caption, the video badge in its top
// right corner and the "new" tag over its top left, hidden.
GameObject* PictureButton(Scene& s, const char* name, bool withBadge) {
    // Made without a parent, as this is a template; the buttons find their place under one of the
    // page holders.
    GameObject* go = ui::CreateUiObject(s, name, nullptr);
    go->GetComponent<ui::RectTransform>()->sizeDelta = Vector2(kCell, kCell);
    Fill(go, Vector4(0.16f, 0.18f, 0.23f, 0.92f), ui::style().rounding);
    auto* button = go->AddComponent<ui::Button>();
    button->colors.highlightedColor = Vector4(1.15f, 1.15f, 1.2f, 1);
    GameObject* picture = Stretched(s, "Picture", go);
    auto* rect = picture->GetComponent<ui::RectTransform>();
    // A negative size delta on a stretched rect shrinks it: 92 - 8 leaves a picture of 84 units
    // inside the button's face.
    rect->sizeDelta = Vector2(-8, -8);
    // The picture and the caption cover the whole button, so both give up taps and leave them to
    // the button beneath.
    picture->AddComponent<ui::RawImage>()->raycastTarget = false;
    Label(Stretched(s, "Text", go), "", 16)->raycastTarget = false;
    // Both kinds of button carry this component, but its icon is set only with a badge. A dragon
    // button leaves it at its default, so code that uses the icon must allow for that.
    auto* icons = go->AddComponent<InventoryVideoIcon>();
    if (withBadge) {
        GameObject* badge = Box(s, "Video", go, {1, 1}, {28, 28}, {-3, -3});
        auto* image = badge->AddComponent<ui::RawImage>();
        image->texture = creature_art::CreatureIcon("VideoBadge");
        image->raycastTarget = false;
        icons->icon = badge;
    }
    GameObject* tag = Box(s, "New", go, {0, 1}, {56, 28}, {26, -12});
    auto* tagImage = tag->AddComponent<ui::RawImage>();
    tagImage->texture = creature_art::CreatureIcon("NewTag");
    tagImage->raycastTarget = false;
    tag->SetActive(false);
    // The tag is already hidden here, so the reference kept by the component is the handle for
    // showing it later.
    icons->newTag = tag;
    return go;
}

// One tab's page: a scrolled grid that receives the buttons, and the counter under it.
Transform* BuildPage(Scene& s, GameObject* window, const std::string& name, GameObject*& page) {
    // The page goes out through the reference parameter, straight into the rig's array, while the
    // return value is the inner content that the buttons are put under. Tabs switch the page; the
    // controller fills the content.
    page = Box(s, name, window, {0.5f, 1}, {1080, 480}, {0, -100});
    page->GetComponent<ui::RectTransform>()->pivot = Vector2(0.5f, 1);
    // The view takes 420 of the page's 480 units, which leaves a strip of 60 for the counter below
    // the grid.
    GameObject* view = Box(s, "View", page, {0.5f, 1}, {1060, 420}, {0, 0});
    view->GetComponent<ui::RectTransform>()->pivot = Vector2(0.5f, 1);
    Fill(view, Vector4(0, 0, 0, 0.25f), ui::style().rounding);
    auto* scroll = view->AddComponent<ui::ScrollRect>();
    // Clips the rows that are scrolled beyond the view; without it they would be drawn over the
    // counter and the tabs.
    view->AddComponent<ui::RectMask>();
    // Starts with no height, because the fitter takes it from the grid's rows. Four rows need 4 *
    // 92 + 3 * 12 = 404 units and fit the view's 420; a fifth makes it 508, and the page has to
    // scroll.
    GameObject* content = Box(s, "Content", view, {0.5f, 1}, {1040, 0}, {0, -10});
    auto* contentRect = content->GetComponent<ui::RectTransform>();
    // With the pivot at the top, the content grows downwards as rows are added and the first row
    // keeps its place.
    contentRect->pivot = Vector2(0.5f, 1);
    auto* grid = content->AddComponent<ui::GridLayoutGroup>();
    grid->cellSize = Vector2(kCell, kCell);
    grid->spacing = Vector2(12, 12);
    grid->constraint = ui::GridConstraint::FixedColumnCount;
    grid->constraintCount = kColumns;
    grid->childAlignment = ui::TextAnchor::UpperCenter;
    content->AddComponent<ui::ContentSizeFitter>();
    scroll->SetContent(contentRect);
    return &content->transform();
}

// Puts the counter's label on the page and the component that writes it on the page object itself.
// For dragons the category and the menu are ignored, since that counter takes nothing but the
// label.
void CounterUnder(Scene& s, GameObject* page, Category category, InventoryController* menu, bool dragons) {
    ui::Text* label = Label(Box(s, "Unlocked", page, {0, 0}, {400, 40}, {210, 24}), "", 24, ui::TextAnchor::MiddleLeft,
                            kHeading);
    if (dragons) {
        page->AddComponent<UnlockedDragonsText>()->text = label;
        return;
    }
    auto* counter = page->AddComponent<UnlockedBlocksText>();
    counter->category = category;
    counter->inventoryController = menu;
    counter->text = label;
}

}  // namespace

void ShowInventoryTab(const InventoryRig& rig, int index) {
    for (int i = 0; i < 5; ++i) {
        // Each entry is tested because the rig's arrays start out null. An index outside 0..4
        // matches no page and would leave the window empty.
        if (rig.pages[static_cast<std::size_t>(i)]) rig.pages[static_cast<std::size_t>(i)]->SetActive(i == index);
        // Set without notifying: the tabs' listeners call this function, so a notifying change
        // would lead straight back into it.
        if (rig.tabs[static_cast<std::size_t>(i)]) rig.tabs[static_cast<std::size_t>(i)]->SetIsOnWithoutNotify(i == index);
    }
}

InventoryRig BuildInventory(Scene& s, GameObject* hud, const std::vector<BlockObj*>& catalogue,
                            CreatureManager* creatures, Transform* playerBody) {
    // The Chinese text is the key, so each string here has to match the one given to a label or
    // button below, character for character.
    texts::Register({{"基础", "Basic"},
                     {"特殊", "Special"},
                     {"花朵", "Flowers"},
                     {"房屋", "House"},
                     {"飞龙", "Dragons"},
                     {"方块", "Blocks"},
                     {"关闭", "Close"}});
    InventoryRig rig;
    // Both templates share one builder and differ in name and badge. The lambdas capture nothing
    // and use the scene they are handed, so they don't depend on this function's locals.
    s.RegisterTemplate(kBlockButtonTemplate, [](Scene& sc) { return PictureButton(sc, "Block Button", true); });
    s.RegisterTemplate(kDragonButtonTemplate, [](Scene& sc) { return PictureButton(sc, "Dragon Button", false); });

    // the picture cameras, off until a picture is drawn
    rig.blockCamera = CreateIconCamera(s);
    rig.blockCamera->gameObject()->SetActive(false);
    GameObject* dragonCamObject = s.CreateObject("Dragon Picture Camera");
    rig.dragonCamera = dragonCamObject->AddComponent<Camera>();
    creature_art::SetUpMenuCamera(*rig.dragonCamera);
    dragonCamObject->SetActive(false);

    // The controller lives on an object of its own, outside the canvas, so it stays active while
    // the panel is hidden and can open it again.
    GameObject* menuObject = s.CreateObject("Inventory");
    auto* menu = menuObject->AddComponent<InventoryController>();
    rig.controller = menu;
    menu->blockObjs = catalogue;
    menu->renderCam = rig.blockCamera;
    menu->ponyRenderCam = rig.dragonCamera;
    menu->creatureManager = creatures;
    menu->playerTransform = playerBody;
    menu->blockButtonTemplate = s.LoadTemplate(kBlockButtonTemplate);
    menu->ponyButtonTemplate = s.LoadTemplate(kDragonButtonTemplate);

    // the quick bar: four slots, the held block's name over them
    GameObject* bar = Box(s, "Quick Bar", hud, {0.5f, 0}, {4 * 100.0f, 100}, {0, 6});
    for (int i = 0; i < 4; ++i) {
        // Slots sit 100 units apart and are 88 wide, so 12 units remain between neighbours: they
        // start at 6, 106, 206 and 306. The tutorial looks up "Slot 1" by this name.
        GameObject* slot = Box(s, "Slot " + std::to_string(i + 1), bar, {0, 0.5f}, {88, 88}, {6.0f + 100.0f * i, 0});
        auto* toggle = slot->AddComponent<ui::Toggle>();
        // the lit slot: a frame that shows around the slot's dark face
        GameObject* frame = Stretched(s, "Selected", slot);
        // Ten units larger than the slot, so 98 across against a pitch of 100: the frame shows
        // around the face without touching the next slot. It has to be created before the face, as
        // later children are drawn over earlier ones.
        frame->GetComponent<ui::RectTransform>()->sizeDelta = Vector2(10, 10);
        toggle->SetGraphic(Fill(frame, Vector4(1, 0.86f, 0.45f, 0.95f), ui::style().rounding + 3));
        Fill(Stretched(s, "Face", slot), Vector4(0.10f, 0.11f, 0.14f, 0.8f), ui::style().rounding)->raycastTarget = false;
        GameObject* picture = Stretched(s, "Picture", slot);
        picture->GetComponent<ui::RectTransform>()->sizeDelta = Vector2(-10, -10);
        picture->AddComponent<ui::RawImage>()->raycastTarget = false;
        Label(Box(s, "Key", slot, {0, 1}, {24, 24}, {12, -12}), std::to_string(i + 1), 18)->raycastTarget = false;
        auto* item = slot->AddComponent<BlockUIItem>();
        item->Button = toggle;
        item->renderCam = rig.blockCamera;
        // A toggle also reports being turned off, and that must not select anything. The index is
        // captured by value, because the loop variable is gone when the slot is pressed.
        toggle->onValueChanged.AddListener([menu, i](bool on) {
            if (on) menu->SelectBlockPress(i);
        });
        // Added in loop order, so an item's place in the list agrees with the index its toggle
        // passes to SelectBlockPress.
        menu->selectionButtons.push_back(item);
        rig.quickBar.push_back(slot);
    }
    // the held block's name beside the bar, clear of the middle of the view
    GameObject* held = Box(s, "HeldBlockName", hud, {0.5f, 0}, {300, 100}, {360, 6});
    auto* view = bar->AddComponent<QuickBarView>();
    view->inventoryController = menu;
    view->heldName = Label(held, "", 24, ui::TextAnchor::MiddleLeft);
    view->heldName->raycastTarget = false;

    // the menu button and its news mark
    rig.menuButton = MakeButton(s, hud, "InventoryButton", "方块", kSecondary, {0.5f, 0}, {120, 56}, {-290, 28});
    rig.menuButton->onClick.AddListener([menu] { menu->ToggleInventory(); });
    GameObject* mark = Box(s, "News", rig.menuButton->gameObject(), {1, 1}, {26, 26}, {-4, -4});
    // A radius of 13 is half of the mark's 26 units, which makes it a disc.
    Fill(mark, Vector4(0.9f, 0.2f, 0.2f, 1), 13);
    Label(Stretched(s, "Text", mark), "!", 20);
    mark->SetActive(false);
    menu->exclamationMark = mark;

    // the panel: a dimmed screen with the menu's window
    rig.panel = Stretched(s, "InventoryPanel", hud);
    GameObject* window = DialogWindow(s, rig.panel, {1120, 600});
    menu->InventoryPanel = rig.panel;
    rig.closeButton = MakeButton(s, window, "Close", "关闭", kSecondary, {1, 1}, {110, 56}, {-20, -24});
    // Toggling is enough to close: the button lies inside the panel, so it can be pressed only
    // while the menu is open.
    rig.closeButton->onClick.AddListener([menu] { menu->ToggleInventory(); });

    // The names, holders and header pictures run in the same order as the rig's tabs, with the
    // dragons last; a new tab has to be added to all of them. The tutorial also finds two tabs by
    // these names.
    const char* tabNames[5] = {"基础", "特殊", "花朵", "房屋", "飞龙"};
    const Category categories[4] = {Category::Basic, Category::Special, Category::Flower, Category::House};
    // Addresses of the controller's own fields, so that the loop below can store each page's
    // content directly in the menu.
    Transform** holders[5] = {&menu->basicBlockButtonHolder, &menu->specialBlockButtonHolder,
                              &menu->flowerBlockButtonHolder, &menu->houseBlockButtonHolder,
                              &menu->ponyBlockButtonHolder};
    auto* group = window->AddComponent<ui::ToggleGroup>();
    auto* headers = window->AddComponent<InventoryBlockImages>();
    headers->inventoryController = menu;
    GameObject** headerPictures[5] = {&headers->basicBlock, &headers->specialBlock, &headers->flowerBlock,
                                      &headers->houseBlock, &headers->creature};
    for (int i = 0; i < 5; ++i) {
        const auto index = static_cast<std::size_t>(i);
        // Tabs are 176 wide at a pitch of 186, which leaves 10 units between them. The group keeps
        // one tab lit at a time.
        ui::Toggle* tab = MakeSegment(s, window, std::string("Tab ") + tabNames[i], "", {0, 1}, {176, 64},
                                      {24.0f + 186.0f * i, -20}, group);
        // the tab's picture at its left, its name beside it
        GameObject* picture = Box(s, "Picture", tab->gameObject(), {0, 0.5f}, {56, 56}, {32, 0});
        picture->AddComponent<ui::RawImage>()->raycastTarget = false;
        *headerPictures[i] = picture;
        Label(Box(s, "Name", tab->gameObject(), {0, 0.5f}, {110, 56}, {116, 0}), tabNames[i], 24,
              ui::TextAnchor::MiddleLeft)
            ->raycastTarget = false;
        rig.tabs[index] = tab;
        *holders[i] = BuildPage(s, window, std::string("Page ") + tabNames[i], rig.pages[index]);
        // The category list has four entries, so the test on i keeps the dragons' turn, i = 4,
        // from reading past its end.
        CounterUnder(s, rig.pages[index], i < 4 ? categories[i] : Category::None, menu, i == 4);
    }
    // The listeners outlive this function, so they need a copy and not a reference to the local
    // rig. It is taken after the loop; an earlier copy would hold null tabs and pages.
    InventoryRig copy = rig;
    for (int i = 0; i < 5; ++i) {
        rig.tabs[static_cast<std::size_t>(i)]->onValueChanged.AddListener([copy, i](bool on) {
            if (on) ShowInventoryTab(copy, i);
        });
    }
    // Sets the first page and its tab directly, as no listener has run yet; otherwise all five
    // pages would show on top of each other.
    ShowInventoryTab(rig, 0);
    rig.panel->SetActive(false);
    return rig;
}

}  // namespace ew::app
