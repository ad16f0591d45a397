#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace engine {

// One stored value. Protected entries keep their sealed bytes in the string.
using PrefValue = std::variant<int32_t, float, std::string>;

// Plain and protected entries live side by side in one file but never share names.
enum class PrefSpace : int { Plain = 0, Sealed = 1 };

}  // namespace engine
