#pragma once
// While it lives, the game's API calls go to a test server of its own, in a release build
// too, whose command line names no server. Only test programs link it; it goes before the
// game it serves and back to the build's URLs after it.

#include <string>

namespace shrine::test {

class GameServerOverride {
  public:
    // baseUrl: where the calls go, ending in "api/"; reviewUrl: where the review-server
    // switch leads (empty: the same server).
    explicit GameServerOverride(const std::string& baseUrl, const std::string& reviewUrl = {});
    ~GameServerOverride();
    GameServerOverride(const GameServerOverride&) = delete;
    GameServerOverride& operator=(const GameServerOverride&) = delete;
};

}  // namespace shrine::test
