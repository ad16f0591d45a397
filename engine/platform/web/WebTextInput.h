#pragma once
// Text input in the page: a phone's keyboard opens only for a focused page element, so while
// a text field has the focus the page's own input (web/index.html) lies over it, holds its
// text and takes the keyboard and its input method; what is typed there replaces the field's
// text, and Enter or leaving the input ends the edit. SDL takes keys from the canvas only.

#include <string>

namespace engine {

class EventSystem;
namespace render {
class Display;
}

class WebTextInput {
  public:
    WebTextInput();
    ~WebTextInput();
    WebTextInput(const WebTextInput&) = delete;
    WebTextInput& operator=(const WebTextInput&) = delete;

    // Shows, moves or hides the page's input after the frame.
    void Follow(EventSystem& events, const render::Display& display);

  private:
    bool on_ = false;
};

}  // namespace engine
