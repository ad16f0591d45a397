#pragma once

#include <string>

namespace Prizes {

// Sets the information dialog's text and toggles it, as the prize screens tell the player.
void ShowInfo(const std::string& text);

}  // namespace Prizes
