#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Sprite.h"

namespace engine {

class Image;

// A control with a visible pressed state: the target graphic is tinted, or shows its
// pressed sprite, while the pointer holds it. A control switched off (`interactable`
// false) is drawn with `disabledColor`, so a player sees that a tap would do nothing.
class Selectable : public Component {
  public:
    bool interactable = true;
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    SpriteRef pressedSprite;
    Color disabledColor{0.7f, 0.7f, 0.7f, 0.45f};

    bool IsInteractable() const;
    bool Pressed() const { return pressed_; }
    void SetPressed(bool pressed);
    // What the player sees: held, or (a button) resting after a click it took.
    virtual bool LooksPressed() const { return pressed_; }

  protected:
    bool pressed_ = false;
};

}  // namespace engine
