#pragma once
// SDL's text input, with the system's input method, on exactly while a text field has the
// focus, the method's candidate window at the field. The desktop and the web share it; the
// web's on-screen keyboard hangs on SDL's start and stop.

namespace engine {

class EventSystem;
namespace render {
class Display;
}

class SdlTextInput {
  public:
    ~SdlTextInput();
    void Follow(const EventSystem& events, const render::Display& display);
    bool On() const { return on_; }

  private:
    bool on_ = false;
};

}  // namespace engine
