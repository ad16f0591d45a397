#pragma once
// News for every player and for one player.

#include "server/ApiRequest.h"

namespace shrine_server {

class NewsService {
  public:
    static constexpr int kMaxItems = 50;

    Json List(ApiRequest& request);
    // An empty accountId posts the news for every player.
    static void Add(Connection& connection, const std::string& accountId, const std::string& title,
                    const std::string& text, int64_t now);
};

}  // namespace shrine_server
