// Every screen reachable by buttons from home, every enabled button on top tapped in turn
// against the reference server, each tap checked (ScreenExplorer.h says what for).

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "shell/DialogManager.h"
#include "tests/e2e/E2eFixture.h"
#include "tests/e2e/ScreenExplorer.h"

namespace shrine::test {
namespace {

// Faults the explorer finds whose fixes are on their way. Each entry names its fault; a
// finding it matches is reported but does not fail the walk, and an entry that matches
// nothing fails it, so the list empties as the fixes land.
struct KnownFault {
    const char* kind;
    const char* match;  // a part of the finding's text
    const char* fault;
};
const std::vector<KnownFault> kKnownFaults = {};

bool Matches(const KnownFault& known, const Finding& finding) {
    return finding.kind == known.kind && finding.Describe().find(known.match) != std::string::npos;
}

class ScreenWalk : public E2eTest {
  protected:
    // The explorer's player: signed up, with points to spend, a prize won last week and
    // this week's prizes on offer.
    void MakePlayer() {
        const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
        Server().Admin({"clock", "set", std::to_string(now)});
        device_ = NewDevice();
        GameSession& game = Start(device_);
        game.ConsentAs("歩く巫女");
        game.Run(1.5f);
        ASSERT_EQ(game.Scene(), "GameScene");
        Server().Admin({"player", "grant", "歩く巫女", "--points", "100000", "--tickets", "1000"});
        game.Tap("PrizeButton");
        game.Run(1.0f);
        ASSERT_EQ(game.Scene(), "PrizeScene");
        if (game.Active("DialogCanvas/TermsPanel")) {
            Manager::DialogManager::Instance()->TermsPanelSwitch();
            game.Run(0.5f);
        }
        game.Tap(*game.Find("PrizeListContent")->Children().front());
        game.Run(0.5f);
        game.Tap("ApplyDialog/ApplyButton");
        game.Run(0.5f);
        ASSERT_EQ(game.TextOf("InfoDialogText"), "応募完了しました。");
        Server().Admin({"clock", "advance", "604800"});
        Server().Admin({"lottery", "run"});
        Server().Admin({"prize", "add", "歩く巫女の記念品", "30"});
        Start(NewDevice());  // leaves the player's device closed and saved
    }
    // A fresh start of the same player, on a copy of the device as it was made.
    GameSession& AtTitle() {
        const auto copy = NewDevice();
        std::filesystem::copy(device_, copy, std::filesystem::copy_options::recursive);
        return Start(copy);
    }
    // The returning player's login from the title.
    static ScreenExplorer::Taps ToHome() {
        ScreenExplorer::Step start, consent;
        start.control = "StartButton";
        start.seconds = 0.5;
        consent.control = "ConsentButton";
        consent.seconds = 2.0;
        return {start, consent};
    }

    std::filesystem::path device_;
};

TEST_F(ScreenWalk, EveryButtonOnEveryScreenLeadsSomewhereTheServerAgreesWith) {
    ASSERT_NO_FATAL_FAILURE(MakePlayer());
    ScreenExplorer explorer(
        Server(), [this]() -> GameSession& { return AtTitle(); }, ToHome(), 3,
        SHRINE_E2E_EXPLORER_SHOTS);
    const std::vector<Finding> findings = explorer.Walk();

    std::string seen;
    for (const std::string& scene : explorer.ScenesSeen())
        seen += " " + scene;
    std::printf("explored %zu taps over:%s\n", explorer.TapCount(), seen.c_str());
    for (const Finding& finding : findings)
        std::printf("finding: %s\n", finding.Describe().c_str());

    for (const Finding& finding : findings) {
        const bool known = std::any_of(kKnownFaults.begin(), kKnownFaults.end(),
                                       [&](const KnownFault& k) { return Matches(k, finding); });
        EXPECT_TRUE(known) << finding.Describe();
    }
    for (const KnownFault& known : kKnownFaults) {
        const bool met = std::any_of(findings.begin(), findings.end(),
                                     [&](const Finding& f) { return Matches(known, f); });
        EXPECT_TRUE(met) << "no longer found, so fixed: remove \"" << known.fault
                         << "\" from the known faults";
    }
    for (const char* scene : {"GameScene", "PrizeScene", "LotteryResultScene", "LoginScene"})
        EXPECT_TRUE(explorer.ScenesSeen().contains(scene)) << scene;
}

}  // namespace
}  // namespace shrine::test
