// The server keeps settings, faults, the lottery's due week and the ranking in memory.
// Whoever changes the database, the next request must see the change.

#include <future>
#include <stdexcept>
#include <thread>

#include "ServerSuite.h"
#include "server/StateCache.h"

namespace shrine::test {
namespace {

// Sql writes through the suite's own database handle, not the server's. The server's memory can
// follow such a change only by noticing it in the database.
class StateCacheTest : public ServerSuite {
  protected:
    // A write that does not go through the admin command, as another tool would make it.
    static void Sql(const std::string& sql) {
        database_->Write([&](shrine_server::Connection& db) { db.Execute(sql); });
    }
};

TEST_F(StateCacheTest, DirectDatabaseEditsApplyAtTheNextRequest) {
    const Player player = NewPlayer(UniqueName("参拝"));
    struct Case {
        const char* change;
        const char* undo;
        int code;
        const char* version;
        bool maintenance;
    };
    // Session sends version 1.0.0, so a minimum of 9.0.0 turns the request away with code 3. The
    // review version leaves the code at 0 and shows up in args.version alone. The fault row
    // answers with the very value inserted, 7.
    const Case cases[] = {
        {"UPDATE settings SET value = '1' WHERE key = 'maintenance'",
         "UPDATE settings SET value = '0' WHERE key = 'maintenance'", 1, "0.0.0", true},
        {"UPDATE settings SET value = '9.0.0' WHERE key = 'min_version'",
         "UPDATE settings SET value = '1.0.0' WHERE key = 'min_version'", 3, "0.0.0", false},
        {"UPDATE settings SET value = '2.5.0' WHERE key = 'review_version'",
         "UPDATE settings SET value = '0.0.0' WHERE key = 'review_version'", 0, "2.5.0", false},
        {"INSERT INTO faults (endpoint, kind, value) VALUES ('game/ranking', 'code', 7)",
         "DELETE FROM faults", 7, "0.0.0", false},
    };
    for (const auto& c : cases) {
        // This request makes the server load its state before the edit, so the next one cannot
        // pass just because nothing was in memory yet. ASSERT stops the test here if the previous
        // undo did not take effect.
        ASSERT_EQ(Post("game/ranking", Session(player))["code"], 0) << c.change;
        Sql(c.change);
        const Json changed = Post("game/ranking", Session(player));
        EXPECT_EQ(changed["code"], c.code) << c.change;
        EXPECT_EQ(changed["args"]["version"], c.version) << c.change;
        EXPECT_EQ(changed["args"]["mainteFlg"], c.maintenance) << c.change;
        // The undo has to be seen as well, and it leaves the server ready for the next case, as
        // they share one.
        Sql(c.undo);
        const Json undone = Post("game/ranking", Session(player));
        EXPECT_EQ(undone["code"], 0) << c.undo;
        EXPECT_EQ(undone["args"]["version"], "0.0.0") << c.undo;
    }
}

TEST_F(StateCacheTest, PrizeAddedForAFinishedWeekIsDrawnAtTheNextRequest) {
    const Player player = NewPlayer(UniqueName("抽選"));
    // Lets the server work out and remember which week is due before the prize exists.
    Post("news/list", Session(player));
    const std::string id = Admin({"prize", "add", "先週の景品", "5", "--week", "last"});
    // Returns the prize's line in the list, or an empty string if it is absent. The last character
    // of the printed id, its line end, is replaced by the tab that follows an id in the list, so
    // that id "1" does not match the start of "12".
    auto listed = [&id] {
        const std::string list = Admin({"prize", "list", "--week", "last"});
        const size_t at = list.find(id.substr(0, id.size() - 1) + "\t");
        return at == std::string::npos ? std::string() : list.substr(at, list.find('\n', at) - at);
    };
    ASSERT_FALSE(listed().empty());
    // Neither adding nor listing the prize draws it, so the draw seen below comes from the request
    // in between.
    EXPECT_EQ(listed().find("drawn"), std::string::npos);
    Post("news/list", Session(player));
    EXPECT_NE(listed().find("drawn"), std::string::npos);
}

// Expects exactly two players in the top list. The server is shared by the suite, so a test that
// leaves records of other players before this one could break it.
TEST_F(StateCacheTest, RankingFollowsEveryNewRecord) {
    const Player a = NewPlayer(UniqueName("先行"));
    const Player b = NewPlayer(UniqueName("追走"));
    // ASSERT works here because the lambda returns nothing, but a failure leaves just the lambda
    // and the test goes on.
    auto record = [](const Player& p, int value) {
        ASSERT_EQ(Post("game/record", Session(p, {{"record", std::to_string(value)}}))["code"], 0);
    };
    auto ranking = [](const Player& p) { return Post("game/ranking", Session(p))["args"]; };
    record(a, 500);
    record(b, 400);
    Json seen = ranking(b);
    ASSERT_EQ(seen["topRanking"].size(), 2u);
    EXPECT_EQ(seen["topRanking"][0]["name"], a.name);
    EXPECT_EQ(seen["userRanking"][0]["rank"], 2);

    // 600 passes the 500 of the first player, so the two change places and both ranks must move.
    record(b, 600);
    seen = ranking(b);
    EXPECT_EQ(seen["topRanking"][0]["name"], b.name);
    EXPECT_EQ(seen["topRanking"][0]["record"], 600);
    EXPECT_EQ(seen["userRanking"][0]["rank"], 1);
    EXPECT_EQ(ranking(a)["userRanking"][0]["rank"], 2);

    // A record written straight into the database counts too.
    database_->Write([&](shrine_server::Connection& db) {
        db.Query("UPDATE accounts SET best = 700 WHERE id = ?", a.userId).Run();
    });
    seen = ranking(b);
    EXPECT_EQ(seen["topRanking"][0]["name"], a.name);
    EXPECT_EQ(seen["topRanking"][0]["record"], 700);
    EXPECT_EQ(seen["userRanking"][0]["rank"], 2);
    // So does one taken away, and the players left at a record are counted right.
    const Player c = NewPlayer(UniqueName("同点"));
    // Now the records are 700, 600 and 600: the tie lies below the first player, who stays at rank
    // 1.
    record(c, 600);
    EXPECT_EQ(ranking(a)["userRanking"][0]["rank"], 1);
    database_->Write([&](shrine_server::Connection& db) {
        // Takes away the 700 and moves one of the two tied players to 650 in a single write. That
        // leaves 650 and 600, so the last player is second; if the old 700 were still counted, the
        // rank would be 3.
        db.Query("UPDATE accounts SET best = NULL WHERE id = ?", a.userId).Run();
        db.Query("UPDATE accounts SET best = 650 WHERE id = ?", b.userId).Run();
    });
    EXPECT_EQ(ranking(c)["userRanking"][0]["rank"], 2);
    EXPECT_EQ(ranking(b)["userRanking"][0]["rank"], 1);
    // A player without a record gets an empty list, not a rank.
    EXPECT_TRUE(ranking(a)["userRanking"].empty());
}

// Works on StateCache directly, without a server. The number in a copy tells which load made it,
// and the two promises fix the order of the threads, so the test does not depend on timing.
TEST(StateCacheSharingTest, OneReaderLoadsANewCopyWhileTheOthersAnswerFromTheKeptOne) {
    struct Copy {
        int64_t generation;
    };
    shrine_server::StateCache<Copy> cache;
    int loads = 0;
    // Makes a loader that counts its runs. The generation is captured by value because the
    // parameter is gone by the time the loader is called.
    const auto counted = [&](int64_t generation) {
        return [&loads, generation] {
            ++loads;
            return Copy{generation};
        };
    };
    // Nothing is kept yet, so this call loads, and it is the one load counted up to the check
    // further down.
    cache.GetSharingTheLoad(1, counted(1));
    std::promise<void> loading;
    std::promise<void> release;
    std::thread loader([&] {
        // This loader stays inside its load until released, and it does not touch `loads`. The
        // count therefore shows whether the main thread loaded anything.
        cache.GetSharingTheLoad(2, [&] {
            loading.set_value();
            release.get_future().wait();
            return Copy{2};
        });
    });
    // Without this wait the main thread could ask for generation 2 first and do the load itself.
    loading.get_future().wait();
    // The kept copy comes back although a newer generation is asked for, 2 or even 3. A call that
    // waited for the load would hang here, because this same thread gives the release below.
    EXPECT_EQ(cache.GetSharingTheLoad(2, counted(2))->generation, 1);
    EXPECT_EQ(cache.GetSharingTheLoad(3, counted(3))->generation, 1);
    release.set_value();
    // After the join the new copy is in place, so asking for generation 2 returns it without
    // another load.
    loader.join();
    EXPECT_EQ(cache.GetSharingTheLoad(2, counted(2))->generation, 2);
    EXPECT_EQ(loads, 1);
    // A load that fails leaves the next reader to load.
    EXPECT_THROW(cache.GetSharingTheLoad(3, []() -> Copy { throw std::runtime_error("gone"); }),
                 std::runtime_error);
    // The failed load must not leave the cache marked as loading, or this call would get the copy
    // of generation 2 instead of running its loader.
    EXPECT_EQ(cache.GetSharingTheLoad(3, counted(3))->generation, 3);
}

}  // namespace
}  // namespace shrine::test
