#pragma once
// The JSON type of the game's replies.

#include <nlohmann/json.hpp>

namespace shrine_server {

// Keys keep the order the game's reply records declare.
using Json = nlohmann::ordered_json;

}  // namespace shrine_server
