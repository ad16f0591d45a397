/*
 * Fills a database with sample prizes and news in a single write transaction, guarded by the
 * 'seeded' row in settings. The check, the inserts and the flag commit together, so a failure part
 * way leaves neither content nor flag and the next start tries again.
 */
#include "server/DemoContent.h"

#include <string>

#include "server/JapanWeek.h"
#include "server/NewsService.h"

namespace shrine_server {

int64_t DemoContent::AddPrize(Connection& connection, int64_t weekTime, const std::string& name,
                              int64_t price, int64_t winners) {
    auto id = connection.Query(
        "INSERT INTO prizes (week_start, name, price, winners) VALUES (?, ?, ?, ?) RETURNING id",
        JapanWeek::Start(weekTime), name, price, winners);
    // The insert hands back its new id as a row, so it has to be stepped before the id can be
    // read.
    id.Step();
    return id.Int(0);
}

void DemoContent::SeedOnce(Database& database, int64_t now) {
    database.Write([&](Connection& connection) {
        {
            // The inner scope gives this statement's cursor back before the inserts start.
            auto seeded = connection.Query("SELECT value FROM settings WHERE key = 'seeded'");
            if (seeded.Step() && seeded.Text(0) == "1") {
                return;
            }
        }
        AddPrize(connection, now, "巫女さんアクリルスタンド", 30, 1);
        AddPrize(connection, now, "開運おみくじ缶バッジ", 10, 3);
        AddPrize(connection, now, "神社オリジナル御守り", 50, 1);
        NewsService::Add(connection, "", "おみくじ神社へようこそ",
                         "毎日おみくじを引いて運試しをしましょう。\nミニゲームで集めたコインはチケ"
                         "ットに交換できます。",
                         now - 2 * 3600);
        NewsService::Add(
            connection, "", "今週の景品が追加されました",
            "景品一覧からおみくじポイントで応募できます。\n抽選は翌週の日曜日に行われます。",
            now - 3600);
        NewsService::Add(connection, "", "ランキング開催中",
                         "ジャンプゲームの最高記録でランキングに挑戦しましょう。", now);
        // Changes an existing row only; it does not insert the key.
        connection.Query("UPDATE settings SET value = '1' WHERE key = 'seeded'").Run();
    });
}

}  // namespace shrine_server
