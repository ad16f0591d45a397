#pragma once
// Turns pointer and text events into UI events: presses and clicks on buttons (a press
// and a release on the same button), slider drags, text-field focus and typing, and
// drag callbacks on the object under the pointer. The topmost graphic under the pointer
// takes the touch, so a full-screen blocker swallows touches meant for what lies below;
// a press it takes is hidden from the world's pointer queries (Input). A scene fade's
// overlay takes every touch while it shows.
// A press inside a scroll list that moves further than a small threshold scrolls the list
// instead of clicking what it began on; the wheel scrolls the list under the pointer.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/Graphic.h"

namespace engine {

class InputField;
class ScrollList;
class Selectable;

class EventSystem {
  public:
    // Graphics under a canvas point, topmost first.
    using Raycast = std::function<std::vector<Graphic*>(Vector2 canvasPoint)>;
    // Screen pixels to canvas units.
    using ToCanvas = std::function<Vector2(Vector2 screen)>;

    // Hooks itself into the engine's input and UI phases, until it goes.
    EventSystem(Engine& engine, Raycast raycast, ToCanvas toCanvas);
    ~EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    // Text from the platform's text input (IME results), keys that edit.
    void PostText(std::string utf8);
    void PostComposition(std::string utf8);
    void PostBackspace();
    void PostSubmit();

    InputField* FocusedField() const;
    // The object whose Selectable a press at this screen point would take, if any.
    GameObject* HitObject(Vector2 screen) const;

  private:
    void Process();
    void OnDown(Vector2 screen, GameObject* hit);
    void OnMove(Vector2 screen);
    void OnUp(Vector2 screen);
    void OnWheel(Vector2 screen, float notches);
    static bool UnderScreenOverlay();
    static Selectable* SelectableOf(GameObject* hit);
    static ScrollList* ScrollListOf(GameObject* hit);
    // Canvas units per screen pixel, vertically.
    float CanvasPerPixel(Vector2 screen) const;
    static void NotifyDrag(GameObject& target, const PointerEventData& data,
                           void (Component::*callback)(const PointerEventData&));
    void Focus(InputField* field);

    Raycast raycast_;
    ToCanvas toCanvas_;
    struct Pending {
        PointerEvent event;
        Ref<GameObject> hit;  // a press's: what the input phase found under it
    };
    std::vector<Pending> pending_;
    Ref<Selectable> pressed_;
    Ref<GameObject> dragTarget_;
    Ref<ScrollList> scrollTarget_;
    bool scrolling_ = false;
    bool dragged_ = false;         // the drag target has had OnDrag since the press
    bool pressUnderFade_ = false;  // the current press began under a scene fade: dropped
    Vector2 pressPosition_, lastPosition_;
    Ref<InputField> focused_;
    struct TextEvent {
        enum Kind { Text, Composition, Backspace, Submit } kind;
        std::string text;
    };
    std::vector<TextEvent> text_;
    Subscription inputHook_, uiHook_;
};

}  // namespace engine
