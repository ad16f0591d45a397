#include "engine/input/EventSystem.h"

#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScreenOverlay.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Slider.h"

namespace engine {

namespace {

// Screen pixels a press may wander before it becomes a scroll.
constexpr float kScrollThreshold = 12;

}  // namespace

EventSystem::EventSystem(Engine& engine, Raycast raycast, ToCanvas toCanvas)
    : raycast_(std::move(raycast)), toCanvas_(std::move(toCanvas)) {
    // The interface takes a press in the input phase, before anything of the world reads
    // the pointer: a press on a control or a blocker never reaches what lies under it.
    inputHook_ = engine.AddHook(FramePhase::Input, [this] {
        for (const PointerEvent& e : Input::BeginFrame()) {
            GameObject* hit = nullptr;
            if (e.action == PointerAction::Down) {
                pressUnderFade_ = UnderScreenOverlay();
                hit = pressUnderFade_ ? nullptr : HitObject(e.position);
                if (pressUnderFade_ || hit)
                    Input::TakePress();
            }
            // The whole of a press begun under a fade goes; the wheel is not part of it.
            if (!pressUnderFade_ || e.action == PointerAction::Wheel)
                pending_.push_back({e, Ref<GameObject>(hit)});
            if (e.action == PointerAction::Up)
                pressUnderFade_ = false;
        }
    });
    uiHook_ = engine.AddHook(FramePhase::UiEvents, [this] { Process(); });
}

EventSystem::~EventSystem() {
    // Both callbacks capture this object, so they are removed before its members go.
    inputHook_.Dispose();
    uiHook_.Dispose();
}

void EventSystem::PostText(std::string utf8) {
    text_.push_back({TextEvent::Text, std::move(utf8)});
}
void EventSystem::PostComposition(std::string utf8) {
    text_.push_back({TextEvent::Composition, std::move(utf8)});
}
void EventSystem::PostBackspace() {
    text_.push_back({TextEvent::Backspace, {}});
}
void EventSystem::PostSubmit() {
    text_.push_back({TextEvent::Submit, {}});
}

void EventSystem::Process() {
    auto events = std::move(pending_);
    pending_.clear();
    for (const auto& [e, hit] : events) {
        switch (e.action) {
            case PointerAction::Down:
                OnDown(e.position, hit.Get());
                break;
            case PointerAction::Move:
                OnMove(e.position);
                break;
            case PointerAction::Up:
                OnUp(e.position);
                break;
            case PointerAction::Wheel:
                OnWheel(e.position, e.wheel);
                break;
        }
    }
    auto typed = std::move(text_);
    text_.clear();
    for (const TextEvent& t : typed) {
        InputField* field = focused_.Get();
        if (!field)
            break;
        switch (t.kind) {
            case TextEvent::Text:
                field->Insert(t.text);
                break;
            case TextEvent::Composition:
                field->SetComposition(t.text);
                break;
            case TextEvent::Backspace:
                field->Backspace();
                break;
            case TextEvent::Submit:
                Focus(nullptr);
                break;
        }
    }
}

InputField* EventSystem::FocusedField() const {
    return focused_.Get();
}

GameObject* EventSystem::HitObject(Vector2 screen) const {
    auto hits = raycast_(toCanvas_(screen));
    return hits.empty() ? nullptr : &hits.front()->gameObject();
}

// A scene fade's overlay covers everything while it shows: a press then, or a release
// of an earlier one, starts nothing (no second scene move, no dialog over the next scene).
bool EventSystem::UnderScreenOverlay() {
    const auto* overlay = Engine::Current().FindObjectOfType<ScreenOverlay>();
    return overlay && overlay->visible;
}

// The control that owns a hit object: the nearest Selectable up from it.
Selectable* EventSystem::SelectableOf(GameObject* hit) {
    // The search ends at the first Selectable even if it is not interactable, so a disabled button
    // does not pass its press to a control further up.
    for (GameObject* o = hit; o; o = o->Parent()) {
        if (auto* selectable = o->GetComponent<Selectable>()) {
            return selectable->IsInteractable() ? selectable : nullptr;
        }
    }
    return nullptr;
}

ScrollList* EventSystem::ScrollListOf(GameObject* hit) {
    for (GameObject* o = hit; o; o = o->Parent()) {
        // Unlike the control search, this one passes over inactive lists and goes on to an outer
        // one.
        if (auto* list = o->GetComponent<ScrollList>(); list && list->IsActiveAndEnabled())
            return list;
    }
    return nullptr;
}

// Measures how far one screen pixel moves the canvas y. If 1920 pixels cover 960 units the result
// is 0.5 in size, and its sign is negative where the two y axes run in opposite directions.
float EventSystem::CanvasPerPixel(Vector2 screen) const {
    return toCanvas_(screen + Vector2{0, 1}).y - toCanvas_(screen).y;
}

void EventSystem::OnDown(Vector2 screen, GameObject* hit) {
    pressPosition_ = lastPosition_ = screen;
    // The input phase's raycast serves the drag target, the scroll list and the pressed
    // control.
    dragTarget_ = Ref<GameObject>(hit);
    scrollTarget_ = Ref<ScrollList>(ScrollListOf(hit));
    scrolling_ = false;
    Selectable* target = SelectableOf(hit);
    pressed_ = Ref<Selectable>(target);
    if (target)
        target->SetPressed(true);
    if (auto* slider = dynamic_cast<Slider*>(target))
        slider->SetValueFromCanvasX(toCanvas_(screen).x);
}

void EventSystem::OnMove(Vector2 screen) {
    if (!Input::GetMouseButton(0) && !pressed_ && !dragTarget_)
        return;
    Vector2 delta = screen - lastPosition_;
    lastPosition_ = screen;
    // A pressed slider takes the move before any scroll list around it, so dragging it never
    // scrolls the list.
    if (auto* slider = dynamic_cast<Slider*>(pressed_.Get())) {
        slider->SetValueFromCanvasX(toCanvas_(screen).x);
    } else if (ScrollList* list = scrollTarget_.Get()) {
        if (!scrolling_ && (screen - pressPosition_).Length() > kScrollThreshold) {
            // The press becomes a scroll: what it began on is not clicked.
            scrolling_ = true;
            // Counts the whole way from the press, so the list catches up with the finger. After
            // moves of 8 and then 7 pixels in one direction, the total of 15 passes 12 and the
            // list is dragged by 15, not 7.
            delta = screen - pressPosition_;
            if (Selectable* pressed = pressed_.Get())
                pressed->SetPressed(false);
            pressed_ = nullptr;
        }
        if (scrolling_)
            list->Drag(delta.y * CanvasPerPixel(screen));
    }
    // Drag callbacks run besides slider and scroll handling, and without a threshold: any move
    // after a press on an object marks it as dragged.
    if (GameObject* target = dragTarget_.Get()) {
        dragged_ = true;
        NotifyDrag(*target, {screen, delta, pressPosition_}, &Component::OnDrag);
    }
}

void EventSystem::NotifyDrag(GameObject& target, const PointerEventData& data,
                             void (Component::*callback)(const PointerEventData&)) {
    auto components = target.Components();  // a callback may add or remove components
    for (auto& c : components) {
        // Checked just before each call, so a component disabled by an earlier callback is
        // skipped.
        if (c->IsActiveAndEnabled())
            ((*c).*callback)(data);
    }
}

void EventSystem::OnUp(Vector2 screen) {
    if (GameObject* target = dragTarget_.Get(); target && dragged_) {
        NotifyDrag(*target, {screen, screen - lastPosition_, pressPosition_},
                   &Component::OnEndDrag);
    }
    dragged_ = false;
    Selectable* pressed = pressed_.Get();
    pressed_ = nullptr;
    dragTarget_ = nullptr;
    scrollTarget_ = nullptr;
    if (scrolling_) {
        scrolling_ = false;
        return;
    }
    if (!pressed) {
        Focus(nullptr);
        return;
    }
    pressed->SetPressed(false);
    if (SelectableOf(HitObject(screen)) != pressed || UnderScreenOverlay())
        return;  // released elsewhere, or under a fade: no click
    if (auto* field = dynamic_cast<InputField*>(pressed)) {
        Focus(field);
        return;
    }
    Focus(nullptr);
    if (auto* button = dynamic_cast<Button*>(pressed))
        button->Click();
}

void EventSystem::OnWheel(Vector2 screen, float notches) {
    if (UnderScreenOverlay())
        return;
    if (ScrollList* list = ScrollListOf(HitObject(screen)))
        list->Wheel(notches);
}

void EventSystem::Focus(InputField* field) {
    InputField* current = focused_.Get();
    // Tapping the field that already has the focus does not restart its edit.
    if (current == field)
        return;
    if (current)
        current->EndEdit();
    focused_ = Ref<InputField>(field);
    if (field)
        field->Focus();
}

}  // namespace engine
