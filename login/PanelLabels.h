#pragma once

#include <string>

#include "engine/ui/Button.h"

namespace Manager {

// The paged panels' forward button reads "進む" until the last page, then "閉じる".
struct PanelLabels {
    static constexpr const char* kForward = "進む";
    static constexpr const char* kClose = "閉じる";
    // The first text among the button's children.
    static void SetForwardLabel(engine::Button& button, const std::string& label);
};

}  // namespace Manager
