#pragma once
// SDL's text input, with the system's input method, on exactly while a text field has the
// focus. The desktop and the web share it; the web's on-screen keyboard hangs on SDL's
// start and stop.

namespace engine {

class EventSystem;

class SdlTextInput {
  public:
    ~SdlTextInput();
    void Follow(const EventSystem& events);
    bool On() const { return on_; }

  private:
    bool on_ = false;
};

}  // namespace engine
