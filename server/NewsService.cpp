/*
 * Reads and stores news items. A row without an account_id is for everyone, any other belongs to
 * one player; Add writes that difference and List sorts its answer by it.
 */
#include "server/NewsService.h"

#include "server/JapanWeek.h"

namespace shrine_server {

Json NewsService::List(ApiRequest& request) {
    // Both lists in one statement: the news for everyone first, then the player's own.
    auto rows = request.connection.Query(
        "SELECT personal, title, text, created_at FROM ("
        "SELECT * FROM (SELECT 0 AS personal, title, text, created_at, id FROM news "
        "WHERE account_id IS NULL ORDER BY created_at DESC, id DESC LIMIT ?2) AS everyone "
        "UNION ALL "
        "SELECT * FROM (SELECT 1, title, text, created_at, id FROM news "
        "WHERE account_id = ?1 ORDER BY created_at DESC, id DESC LIMIT ?2) AS own"
        ") AS items ORDER BY personal, created_at DESC, id DESC",
        request.accountId, NewsService::kMaxItems);
    // Made arrays at once, so that a player without news gets [] and not null.
    Json lists[2] = {Json::array(), Json::array()};
    while (rows.Step()) {
        Json item;
        item["title"] = rows.Text(1);
        item["text"] = rows.Text(2);
        item["created_at"] = JapanWeek::Format(rows.Int(3));
        // The first column is 0 for everyone's news and 1 for the player's own. The limit holds
        // for each kind, so at most 50 + 50 rows arrive.
        lists[rows.Int(0) == 0 ? 0 : 1].push_back(std::move(item));
    }
    Json args;
    args["allUserNewsList"] = std::move(lists[0]);
    args["userNewsList"] = std::move(lists[1]);
    request.AddStatus(args);
    return args;
}

void NewsService::Add(Connection& connection, const std::string& accountId,
                      const std::string& title, const std::string& text, int64_t now) {
    auto insert = connection.Query(
        "INSERT INTO news (account_id, title, text, created_at) VALUES (?, ?, ?, ?)");
    // Stored as NULL, since List finds everyone's news by IS NULL and an empty string would not
    // match.
    if (accountId.empty()) {
        insert.Bind(1, nullptr);
    } else {
        insert.Bind(1, accountId);
    }
    insert.Bind(2, title).Bind(3, text).Bind(4, now).Run();
}

}  // namespace shrine_server
