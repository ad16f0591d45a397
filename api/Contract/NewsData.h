/*
 * Carries the news for everyone and the news for this player as two separate lists.
 */
#pragma once
// Reply of "news/list".

#include <cstdint>
#include <string>
#include <vector>

#include "engine/json/JsonFields.h"

namespace Contract {

struct NewsData {
    struct allUserNewsList {
        std::string title;
        std::string text;
        // Kept as the server's text; nothing here parses it as a time.
        std::string created_at;
        ENGINE_JSON_FIELDS(title, text, created_at)
    };
    // Both lists share one element layout.
    using userNewsList = allUserNewsList;

    struct Args {
        // Qualified because the member hides the type of the same name. Both vectors have the same
        // C++ type through the alias.
        std::vector<NewsData::allUserNewsList> allUserNewsList;
        std::vector<NewsData::userNewsList> userNewsList;
        std::string version;
        bool mainteFlg = false;
        ENGINE_JSON_FIELDS(allUserNewsList, userNewsList, version, mainteFlg)
    };

    int32_t code = 0;
    Args args;
    ENGINE_JSON_FIELDS(code, args)
};

}  // namespace Contract
