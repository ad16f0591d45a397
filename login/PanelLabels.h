#pragma once

#include <functional>
#include <string>

#include "engine/ui/Button.h"

namespace Manager {

// What the two paged panels (start and prize terms) share: the forward button reads "進む"
// until the last page, then "閉じる"; both page with the same buttons. The full-terms
// page labels its close button the same way.
struct PanelLabels {
    static constexpr const char* kForward = "進む";
    static constexpr const char* kClose = "閉じる";
    // Sets the first text among the button's children.
    static void SetLabel(engine::Button& button, const std::string& label);
    // Forward and back step the panel's page (true = forward); taps closer than 1 s after
    // an accepted one are ignored. The subscriptions end with `owner`.
    static void BindPageButtons(engine::Component& owner, engine::Button& forward,
                                engine::Button& back, std::function<void(bool)> step);
};

}  // namespace Manager
