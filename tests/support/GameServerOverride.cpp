/*
 * Points the one shared ApiUrlSingleton at a test server and on destruction returns it to its
 * start state, not to an earlier override.
 */
#include "tests/support/GameServerOverride.h"

#include "api/ApiUrlSingleton.h"

namespace shrine::test {

GameServerOverride::GameServerOverride(const std::string& baseUrl, const std::string& reviewUrl) {
    auto& urls = Base::ApiUrlSingleton::Instance();
    urls.PointAt(baseUrl);
    if (!reviewUrl.empty())
        urls.reviewUrl_ = reviewUrl;
}

GameServerOverride::~GameServerOverride() {
    Base::ApiUrlSingleton::Instance().RestoreStartState();
}

}  // namespace shrine::test
