/*
 * Stores news and lists the newest items for a player, telling public from personal news by
 * whether account_id is null.
 */
#include "server/NewsService.h"

#include "server/JapanWeek.h"

namespace shrine_server {

namespace {

// accountId decides the parameters: with it, sql needs two placeholders, account then limit; null
// leaves just the limit. The columns must come as title, text, created_at.
Json Items(Connection& db, const char* sql, const std::string* accountId) {
    Json items = Json::array();
    auto rows = accountId ? db.Query(sql, *accountId, NewsService::kMaxItems)
                          : db.Query(sql, NewsService::kMaxItems);
    while (rows.Step()) {
        Json item;
        item["title"] = rows.Text(0);
        item["text"] = rows.Text(1);
        item["created_at"] = JapanWeek::Format(rows.Int(2));
        items.push_back(std::move(item));
    }
    return items;
}

}  // namespace

Json NewsService::List(ApiRequest& request) {
    Json args;
    // Both lists have a limit of their own, so many public items cannot push out personal ones.
    args["allUserNewsList"] =
        Items(request.connection,
              "SELECT title, text, created_at FROM news WHERE account_id IS NULL "
              "ORDER BY created_at DESC, id DESC LIMIT ?",
              nullptr);
    args["userNewsList"] = Items(request.connection,
                                 "SELECT title, text, created_at FROM news WHERE account_id = ? "
                                 "ORDER BY created_at DESC, id DESC LIMIT ?",
                                 &request.accountId);
    request.AddStatus(args);
    return args;
}

void NewsService::Add(Connection& connection, const std::string& accountId,
                      const std::string& title, const std::string& text, int64_t now) {
    auto insert = connection.Query(
        "INSERT INTO news (account_id, title, text, created_at) VALUES (?, ?, ?, ?)");
    if (accountId.empty()) {
        // List finds public news by IS NULL, so an empty string stored here would hide the item
        // from it.
        insert.Bind(1, nullptr);
    } else {
        insert.Bind(1, accountId);
    }
    insert.Bind(2, title).Bind(3, text).Bind(4, now).Run();
}

}  // namespace shrine_server
