// Hit testing and the routing of pointer, key and text events to widgets.
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/WindowEvent.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace ew::ui {
namespace {

// Finds the elements under a pixel and turns input into calls on EventTarget components. Pointer
// functions rebuild the layout, raycast the canvases from top to bottom and let FindEventHandler
// climb from the topmost hit to a component with the wanted capability. Per-pointer state links a
// press to its later moves and release, while the selected component receives keys and text.
// Widgets are remembered through handles and looked up again after callbacks, since a handler may
// destroy them. The handle here is shared by all event systems and names the current one.
Handle<Component>& CurrentHandle() {
    static Handle<Component> h;
    return h;
}

// A component that is both a Graphic and an EventTarget is decided by its raycastTarget flag. An
// EventTarget that draws nothing counts as well, so an invisible handler can be hit.
bool IsRaycastTarget(const GameObject& go) {
    for (const auto& c : go.components()) {
        if (c->IsDestroyed() || !c->enabled())
            continue;
        if (const auto* g = dynamic_cast<const Graphic*>(c.get()); g && g->raycastTarget)
            return true;
        if (const auto* t = dynamic_cast<const EventTarget*>(c.get()); t && !dynamic_cast<const Graphic*>(c.get()))
            return true;
    }
    return false;
}

// Appends hits parent first and siblings in order, matching the draw walk, so the last entry is
// the topmost. The point is in canvas space.
void Collect(GameObject& go, const Vector2& p, bool parentBlocks, std::vector<GameObject*>& hits) {
    if (!go.activeSelf())
        return;
    const RectTransform* rt = go.GetComponent<RectTransform>();
    if (!rt)
        return;
    bool blocks = parentBlocks;
    for (const CanvasGroup* g : go.GetComponents<CanvasGroup>()) {
        // Blocking is combined with AND on the way down: once a group turns it off, a nested group
        // cannot turn it back on.
        if (g->enabled())
            blocks = blocks && g->blocksRaycasts;
    }
    bool inside = rt->canvasRect().Contains(p);
    const RectMask* mask = go.GetComponent<RectMask>();
    // Outside an enabled mask the whole branch is dropped, including children that stick out of
    // it.
    if (mask && mask->enabled() && !inside)
        return;
    if (inside && blocks && IsRaycastTarget(go))
        hits.push_back(&go);
    // Children are tried even when the point misses this object, because a child may extend beyond
    // its parent's rect.
    for (Transform* child : go.transform().children())
        Collect(*child->gameObject(), p, blocks, hits);
}

// Component and EventTarget are unrelated bases, so this is a cross-cast; it gives null for a
// component that takes no events.
EventTarget* AsTarget(Component* c) {
    return c ? dynamic_cast<EventTarget*>(c) : nullptr;
}

Handle<Component> HandleOf(Component* c) {
    return c ? c->handle<Component>() : Handle<Component>();
}

}  // namespace

// Uses the CanvasScreen last published, so hits agree with the latest window size and camera. A
// canvas whose plane the pixel cannot be mapped to is skipped.
std::vector<RaycastHit> RaycastAll(const Scene& scene, const Vector2& pixel) {
    std::vector<RaycastHit> out;
    auto canvases = RootCanvasesInDrawOrder(scene);
    const CanvasScreen& screen = GetCanvasScreen();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Canvas* canvas = *it;
        GameObject* root = canvas->gameObject();
        if (!root->activeInHierarchy())
            continue;
        Vector2 p;
        if (!canvas->ScreenToCanvas(pixel, screen, p))
            continue;
        std::vector<GameObject*> hits;
        Collect(*root, p, true, hits);
        // later in draw order is on top
        for (auto h = hits.rbegin(); h != hits.rend(); ++h)
            out.push_back({*h, canvas});
    }
    return out;
}

// One matching bit in caps is enough. Components on the same object are tried in their order
// before the search moves to the parent.
Component* FindEventHandler(GameObject* object, unsigned caps) {
    for (Transform* t = object ? &object->transform() : nullptr; t; t = t->parent()) {
        for (const auto& c : t->gameObject()->components()) {
            if (c->IsDestroyed() || !c->isActiveAndEnabled())
                continue;
            if (const auto* target = dynamic_cast<const EventTarget*>(c.get());
                target && (target->eventCaps() & caps)) {
                return c.get();
            }
        }
    }
    return nullptr;
}

EventSystem* EventSystem::current() {
    return dynamic_cast<EventSystem*>(CurrentHandle().Get());
}

void EventSystem::OnEnable() {
    CurrentHandle() = handle<Component>();
}

void EventSystem::OnDisable() {
    // A newer system may have taken over since; disabling an older one must not clear it.
    if (CurrentHandle().Get() == this)
        CurrentHandle().Reset();
}

// Leaves delta and scrollDelta at zero; PointerMove and Scroll fill them in.
PointerEvent EventSystem::MakeEvent(const PointerState& s, int pointerId, int button, GameObject* hit) const {
    PointerEvent e;
    e.pointerId = pointerId;
    e.button = button;
    e.position = s.position;
    e.pressPosition = s.pressPosition;
    e.hitObject = hit;
    return e;
}

bool EventSystem::PointerDown(const Vector2& pixel, int pointerId, int button) {
    // Hit testing reads the elements' rects, so pending layout changes have to be applied first.
    RebuildLayout(scene());
    PointerState& s = pointers_[pointerId];
    s.position = s.pressPosition = pixel;
    s.down = true;
    s.dragging = false;
    s.eligibleForClick = true;
    auto hits = RaycastAll(scene(), pixel);
    GameObject* hit = hits.empty() ? nullptr : hits.front().object;
    s.overUi = hit != nullptr;
    // Press and drag handlers are searched for separately, so a button can hold the press while
    // the scroll view around it holds the drag. Including kPointerClick lets a widget that wants
    // just clicks own the press.
    Component* press = FindEventHandler(hit, kPointerDown | kPointerClick);
    s.press = HandleOf(press);
    s.drag = HandleOf(FindEventHandler(hit, kDrag));

    // pressing anything moves the keyboard focus there, or takes it away
    Component* select = FindEventHandler(hit, kSelect);
    if (select != selected_.Get())
        SetSelectedGameObject(select ? select->gameObject() : nullptr);

    PointerEvent e = MakeEvent(s, pointerId, button, hit);
    // The handle is read again because the focus change above may have run handlers that destroyed
    // the widget. A click-only widget owns the press without being told of it here.
    if (EventTarget* t = AsTarget(s.press.Get()); t && (t->eventCaps() & kPointerDown))
        t->OnPointerDown(e);
    NotifyTextInputState();
    return s.overUi;
}

bool EventSystem::PointerMove(const Vector2& pixel, int pointerId) {
    PointerState& s = pointers_[pointerId];
    // Must be taken before the stored position is overwritten.
    Vector2 delta = pixel - s.position;
    s.position = pixel;
    RebuildLayout(scene());
    auto hits = RaycastAll(scene(), pixel);
    GameObject* hit = hits.empty() ? nullptr : hits.front().object;
    PointerEvent e = MakeEvent(s, pointerId, 0, hit);
    e.delta = delta;
    if (s.down) {
        EventTarget* drag = AsTarget(s.drag.Get());
        // Distance is measured from the press, not from the last move, so slow movement adds up.
        // With the default threshold of 10, a press at (100, 100) moved to (106, 108) is exactly
        // 10 away and starts the drag.
        if (!s.dragging && drag && glm::length(pixel - s.pressPosition) >= dragThreshold) {
            s.dragging = true;
            drag->OnBeginDrag(e);
            // a drag taken by another widget (the scroll view around a button) ends the press
            if (s.drag.Get() != s.press.Get()) {
                // The pressed widget gets its release so it does not stay pressed, and no click
                // follows. A widget that owns both press and drag keeps its press.
                if (EventTarget* press = AsTarget(s.press.Get()))
                    press->OnPointerUp(e);
                s.press.Reset();
                s.eligibleForClick = false;
            }
        }
        // The move that starts a drag also delivers the first OnDrag. The handle is read again in
        // case OnBeginDrag destroyed the widget.
        if (s.dragging) {
            if (EventTarget* d = AsTarget(s.drag.Get()))
                d->OnDrag(e);
        }
    }
    // Hover is tracked for the mouse alone; fingers and scripted taps do not hover.
    if (pointerId == -1) {
        Component* hover = FindEventHandler(hit, kHover);
        if (hover != s.hover.Get()) {
            if (EventTarget* old = AsTarget(s.hover.Get()))
                old->OnPointerExit();
            s.hover = HandleOf(hover);
            if (EventTarget* now = AsTarget(hover))
                now->OnPointerEnter();
        }
    }
    // While held, the answer is fixed by where the press began: a drag begun outside the interface
    // is not claimed when it crosses an element.
    return s.down ? s.overUi : hit != nullptr;
}

bool EventSystem::PointerUp(const Vector2& pixel, int pointerId, int button) {
    auto found = pointers_.find(pointerId);
    // A release without a recorded press sends no widget events and just reports whether an
    // element is there.
    if (found == pointers_.end() || !found->second.down) {
        return !RaycastAll(scene(), pixel).empty();
    }
    PointerState& s = found->second;
    s.position = pixel;
    RebuildLayout(scene());
    auto hits = RaycastAll(scene(), pixel);
    GameObject* hit = hits.empty() ? nullptr : hits.front().object;
    PointerEvent e = MakeEvent(s, pointerId, button, hit);
    // State is copied out and cleared before any handler runs, so a handler that calls back in
    // finds the pointer already released. Erasing the entry also ends the life of s, which must
    // not be used below.
    Handle<Component> press = s.press;
    Handle<Component> drag = s.drag;
    bool dragging = s.dragging;
    bool eligible = s.eligibleForClick;
    bool over = s.overUi;
    s.down = false;
    s.dragging = false;
    s.press.Reset();
    s.drag.Reset();
    // The mouse entry stays because it holds the hover and the last position. Other pointers are
    // forgotten on release.
    if (pointerId != -1)
        pointers_.erase(found);

    if (EventTarget* t = AsTarget(press.Get())) {
        t->OnPointerUp(e);
        // the click belongs to the widget the pointer went down on, if it is still under it
        if (eligible && (t->eventCaps() & kPointerClick) && press.Get() &&
            FindEventHandler(hit, kPointerDown | kPointerClick) == press.Get()) {
            // Reached if the press survived OnPointerUp, was not taken by a drag, and the release
            // resolves to the same handler. Releasing on a button's label still counts, as the
            // search climbs to the button.
            t->OnPointerClick(e);
        }
    }
    if (dragging) {
        if (EventTarget* d = AsTarget(drag.Get()))
            d->OnEndDrag(e);
    }
    NotifyTextInputState();
    return over;
}

bool EventSystem::Scroll(const Vector2& pixel, const Vector2& steps) {
    RebuildLayout(scene());
    auto hits = RaycastAll(scene(), pixel);
    GameObject* hit = hits.empty() ? nullptr : hits.front().object;
    if (EventTarget* t = AsTarget(FindEventHandler(hit, kScroll))) {
        // A temporary state is enough, since a wheel step leaves no press or drag behind.
        PointerState s;
        s.position = pixel;
        PointerEvent e = MakeEvent(s, -1, 0, hit);
        e.scrollDelta = steps;
        t->OnScroll(e);
    }
    // True over any element, even if nothing there scrolls.
    return hit != nullptr;
}

bool EventSystem::KeyDown(const std::string& key) {
    Component* sel = selected_.Get();
    bool used = false;
    if (sel && sel->isActiveAndEnabled()) {
        if (EventTarget* t = AsTarget(sel))
            used = t->OnKeyDown(key);
    }
    // A key may end editing, so the window is told at once instead of at the next Update.
    NotifyTextInputState();
    return used;
}

bool EventSystem::TextInput(const std::string& utf8) {
    Component* sel = selected_.Get();
    bool used = false;
    if (sel && sel->isActiveAndEnabled()) {
        if (EventTarget* t = AsTarget(sel))
            used = t->OnTextInput(utf8);
    }
    return used;
}

bool EventSystem::HandleWindowEvent(const WindowEvent& ev) {
    const CanvasScreen& screen = GetCanvasScreen();
    auto touchPixel = [&] {
        // Touch coordinates are fractions of the window: 0.5 across 1280 pixels gives 640.
        return Vector2(ev.touchX * static_cast<float>(screen.width), ev.touchY * static_cast<float>(screen.height));
    };
    // finger ids are any 64-bit value; keep them clear of the mouse (-1) and scripts (-2)
    int finger = static_cast<int>(static_cast<std::uint64_t>(ev.fingerId) % 0x7FFFFFFFu);
    switch (ev.type) {
        case WindowEventType::Resized: {
            // Copying the current screen keeps the camera fields while the size changes. Returning
            // false leaves the resize unclaimed.
            CanvasScreen s = screen;
            s.width = ev.width;
            s.height = ev.height;
            SetCanvasScreen(s);
            return false;
        }
        case WindowEventType::MouseMove:
            lastMouse_ = {static_cast<float>(ev.x), static_cast<float>(ev.y)};
            return PointerMove(lastMouse_, -1);
        case WindowEventType::MouseButtonDown:
            lastMouse_ = {static_cast<float>(ev.x), static_cast<float>(ev.y)};
            // Other buttons do not press widgets, but are still claimed when over an element.
            if (ev.button != 0)
                return !RaycastAll(scene(), lastMouse_).empty();
            return PointerDown(lastMouse_, -1, 0);
        case WindowEventType::MouseButtonUp:
            lastMouse_ = {static_cast<float>(ev.x), static_cast<float>(ev.y)};
            if (ev.button != 0)
                return !RaycastAll(scene(), lastMouse_).empty();
            return PointerUp(lastMouse_, -1, 0);
        case WindowEventType::MouseWheel:
            // The wheel is applied at the last position stored by a mouse move or button event.
            return Scroll(lastMouse_, {ev.dx, ev.dy});
        // The finger id was made unsigned before the modulo, so the result lies in 0 to
        // 2147483646; an id of -1 becomes 3, not the mouse's id.
        case WindowEventType::TouchDown:
            return PointerDown(touchPixel(), finger, 0);
        case WindowEventType::TouchMove:
            return PointerMove(touchPixel(), finger);
        case WindowEventType::TouchUp:
            return PointerUp(touchPixel(), finger, 0);
        case WindowEventType::KeyDown:
            return KeyDown(ev.key);
        case WindowEventType::KeyUp:
            return IsTyping();
        case WindowEventType::TextInput:
            return TextInput(ev.text);
        default:
            return false;
    }
}

GameObject* EventSystem::selectedObject() const {
    Component* sel = selected_.Get();
    return sel && sel->isActiveAndEnabled() ? sel->gameObject() : nullptr;
}

// Focus belongs to the first component on the object with kSelect. Null, or an object without such
// a component, clears the focus.
void EventSystem::SetSelectedGameObject(GameObject* object) {
    Component* next = nullptr;
    if (object) {
        for (const auto& c : object->components()) {
            const auto* t = dynamic_cast<const EventTarget*>(c.get());
            if (t && !c->IsDestroyed() && (t->eventCaps() & kSelect)) {
                next = c.get();
                break;
            }
        }
    }
    Component* old = selected_.Get();
    if (old == next)
        return;
    // the new selection is in place before anyone is told, so handlers that ask see it
    selected_ = HandleOf(next);
    if (EventTarget* t = AsTarget(old))
        t->OnDeselect();
    if (EventTarget* t = AsTarget(next))
        t->OnSelect();
    NotifyTextInputState();
}

bool EventSystem::IsTyping() const {
    const auto* field = dynamic_cast<const InputField*>(selected_.Get());
    return field && field->isActiveAndEnabled() && field->isFocused();
}

// An idle pointer is tested again at its last position, so a panel that opens under a resting
// mouse counts. A released finger has no entry and gives false.
bool EventSystem::IsPointerOverUI(int pointerId) const {
    auto it = pointers_.find(pointerId);
    if (it == pointers_.end())
        return false;
    if (it->second.down)
        return it->second.overUi;
    return !RaycastAll(scene(), it->second.position).empty();
}

void EventSystem::NotifyTextInputState() {
    bool want = IsTyping();
    if (want == textInputWanted_)
        return;
    // Stored before the callback, so a nested call sees no change and does not notify twice.
    textInputWanted_ = want;
    if (onTextInputWanted)
        onTextInputWanted(want);
}

bool EventSystem::ClickObject(std::string_view name) {
    std::string n(name);
    GameObject* go = scene().Find(name);
    const RectTransform* rt = go ? go->GetComponent<RectTransform>() : nullptr;
    if (!rt) {
        Log::Warning("EventSystem: ClickObject(" + n + ") - no active interface object of that name");
        return false;
    }
    RebuildLayout(scene());
    Vector2 pixel;
    if (!rt->CenterOnScreen(pixel)) {
        Log::Warning("EventSystem: ClickObject(" + n + ") - not on screen");
        return false;
    }
    auto hits = RaycastAll(scene(), pixel);
    GameObject* hit = hits.empty() ? nullptr : hits.front().object;
    // A hit on a descendant counts, so a button covered by its own label is reached.
    bool reached = hit && (hit == go || hit->transform().IsChildOf(&go->transform()));
    // a scripted tap is a real tap: it lands on whatever is on top there
    PointerDown(pixel, -2, 0);
    // Down and up share one pixel, so the tap cannot become a drag, and the release removes the
    // scripted pointer's entry.
    PointerUp(pixel, -2, 0);
    if (!reached) {
        Log::Warning("EventSystem: ClickObject(" + n + ") - covered by " + (hit ? hit->name : std::string("nothing")));
    }
    return reached;
}

}  // namespace ew::ui
