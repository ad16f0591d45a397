#pragma once

namespace engine {

// Makes the user-interface components available to layouts.
void RegisterUiComponents();

}  // namespace engine
