// The fortune's screens in the real game: the reveal box and its glow, the result slip, the
// home arrival that files the fortune, and the collection list.

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ads/TestAdPlayer.h"
#include "engine/ads/VideoAdSdk.h"
#include "engine/animation/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/graphics/BloomVolume.h"
#include "engine/input/Input.h"
#include "engine/store/Prefs.h"
#include "engine/store/Store.h"
#include "engine/ui/ChildText.h"
#include "fortune/FortuneCollection.h"
#include "fortune/Omikuji/Button.h"
#include "fortune/Omikuji/StickDraw.h"
#include "fortune/OmikujiData.h"
#include "fortune/OmikujiList/OmikujiListView.h"
#include "fortune/PendingFortune.h"
#include "shell/store/PrefKeys.h"
#include "tests/screens/ScreenTest.h"

namespace {

using Base::OmikujiData;

// Drives the reveal, result, home and collection scenes by loading them directly, so a test can
// enter the flow at any point. The box's button and its stick animation sit on one object. A scene
// load replaces the objects, which is why the accessors look them up on each call.
class OmikujiScreens : public ScreenTest {
  protected:
    void Open(const char* scene) {
        Engine().LoadSceneNow(scene);
        Run(0.1f);
    }
    Omikuji::Button& Box() { return *Object("OmikujiBox").GetComponent<Omikuji::Button>(); }
    Omikuji::StickDraw& Stick() { return *Object("OmikujiBox").GetComponent<Omikuji::StickDraw>(); }
    // Frames until the stick is out of the box.
    void RunUntilTheStickIsOut() {
        // Until's verdict is dropped: a stick that stays in the box shows up as a failure in the
        // caller's next expectations.
        Until([&] { return Stick().Done(); }, 600);
    }
    engine::BloomVolume& Glow() {
        return *Object("PostProcess").GetComponent<engine::BloomVolume>();
    }
    // Clips started since the last call.
    std::vector<std::string> Played() {
        std::vector<std::string> clips;
        auto* recorder = dynamic_cast<engine::RecordingAudioDevice*>(&engine::Audio::Device());
        const auto& events = recorder->Events();
        // Resumes where the last call stopped, so each start is reported once. A call whose result
        // is ignored therefore serves to forget the sounds so far.
        for (; played_ < events.size(); ++played_) {
            if (events[played_].kind == engine::AudioEventKind::Start)
                clips.push_back(events[played_].clip);
        }
        return clips;
    }
    std::vector<std::string> Labels() {
        std::vector<std::string> labels;
        for (const auto& item : Object("ListView/Content").Children())
            labels.push_back(engine::ChildText(*item, 0).text);
        return labels;
    }

  private:
    size_t played_ = 0;
};

TEST_F(OmikujiScreens, FourTapsRockTheBoxAndTheFifthIsIgnored) {
    Open("OmikujiScene");
    Played();
    Tap("OmikujiBox");
    EXPECT_EQ(Played(), std::vector<std::string>{"hyoushigi1"});
    EXPECT_NE(Object("OmikujiBox").LocalRotation(), 0.0f) << "it rocks";
    Run(0.3f);
    EXPECT_FLOAT_EQ(Object("OmikujiBox").LocalRotation(), 0.0f) << "and stands straight again";
    // With the tap above this makes five; the counter stops at 4 and the three clips belong to
    // taps two, three and four.
    for (int i = 0; i < 4; ++i)
        Tap("OmikujiBox");
    EXPECT_EQ(Box().TouchNum, 4);
    EXPECT_EQ(Played().size(), 3u) << "the fifth tap is silent";
    EXPECT_TRUE(Stick().Started()) << "the stick is shaken out right after the fourth";
    RunUntilTheStickIsOut();
    // One more frame, because the glow starts after the stick is done and not in the same frame.
    Run(1.0f / 60);
    EXPECT_GT(Glow().intensity, 1.0f) << "the glow began right after the stick";
}

// Between the fourth tap and the glow: the heavy shake with the sticks' rattle, then the
// fortune's stick rises out of the hole with its number, which the hint plate reads out.
TEST_F(OmikujiScreens, TheBoxIsShakenAndTheFortunesNumberedStickRisesBeforeTheGlow) {
    // The fortune is set before the scene loads, since the stick and hint plate take their number
    // from it.
    OmikujiData::OmikujiData_d(23, "CHUKICHI", "文", 0);
    Open("OmikujiScene");
    engine::GameObject& stick = Object("StickSlot/Stick");
    EXPECT_FALSE(stick.ActiveSelf()) << "no stick before the taps";
    for (int i = 0; i < 4; ++i)
        Tap("OmikujiBox");
    // Forgets the four taps' clicks so that the next list holds the shake alone.
    Played();
    const float start = Glow().intensity;
    // The checks sit at 0.5 s (shaking), 1.1 s (stick appears, box upright) and 1.6 s (stick out)
    // after the taps; changing the animation's timing moves all three.
    Run(0.5f);
    EXPECT_EQ(Played(), std::vector<std::string>{"kuji_shake"});
    EXPECT_NE(Object("OmikujiBox").LocalRotation(), 0.0f) << "swinging hard";
    EXPECT_FALSE(stick.ActiveSelf());
    Run(0.6f);
    EXPECT_EQ(Played(), std::vector<std::string>{"kuji_stick"});
    EXPECT_TRUE(stick.ActiveInHierarchy());
    EXPECT_FLOAT_EQ(Object("OmikujiBox").LocalRotation(), 0.0f) << "the box is still for the stick";
    Run(0.5f);
    const engine::Rect slot = Object("StickSlot").WorldRect();
    EXPECT_GT(stick.WorldRect().y + stick.WorldRect().height, slot.y + 150) << "out of the hole";
    EXPECT_EQ(TextOf("Stick/Number"), "二\n十\n三\n番");
    EXPECT_EQ(TextOf("HintText"), "二十三番が\n出ました");
    EXPECT_FLOAT_EQ(Glow().intensity, start) << "the glow waits for the stick";
    Screenshot("omikuji_stick_out.png");
    RunUntilTheStickIsOut();
    Run(2.0f / 60);
    EXPECT_GT(Glow().intensity, start);
}

TEST(StickNumbers, WrittenInKanjiAsOnTheStick) {
    // Ten is written without a leading one and round tens without a trailing digit: 11 is 十一, 20
    // is 二十. Zero has no kanji form here and comes out as the digit 0.
    const std::pair<int, const char*> cases[] = {{1, "一"},    {9, "九"},    {10, "十"},
                                                 {11, "十一"}, {20, "二十"}, {23, "二十三"},
                                                 {70, "七十"}, {0, "0"}};
    for (auto [n, written] : cases)
        EXPECT_EQ(Omikuji::StickDraw::KanjiNumber(n), written) << n;
    EXPECT_EQ(Omikuji::StickDraw::Vertical("第七十番"), "第\n七\n十\n番");
}

TEST_F(OmikujiScreens, TheGlowRunsUntilItPassesSevenThenTheResultOpensWithoutAFade) {
    struct Case {
        float start;
        int frames;
    };
    // The counts fit a rise of 0.1 a frame: 1.05 reaches 6.95 after 59 frames and 7.05 after 60.
    // Starting on a half step keeps the sums away from exactly 7, where float rounding would
    // decide the frame.
    for (Case c : {Case{1.05f, 60}, Case{0.05f, 70}, Case{6.95f, 1}}) {
        Open("OmikujiScene");
        Glow().intensity = c.start;
        // Four direct calls count as the four taps, with no frames run in between.
        for (int i = 0; i < 4; ++i)
            Box().MoveScene();
        RunUntilTheStickIsOut();
        EXPECT_FLOAT_EQ(Glow().intensity, c.start) << "no glow while the stick comes out";
        int frames = 0;
        // The cap of 200 ends the loop when the scene fails to change; the count then misses the
        // expected value.
        while (Engine().ActiveScene().Name() == "OmikujiScene" && frames < 200) {
            Run(1.0f / 60);
            ++frames;
        }
        EXPECT_EQ(frames, c.frames) << "from " << c.start;
        EXPECT_EQ(Engine().ActiveScene().Name(), "ResultScene");
    }
}

TEST_F(OmikujiScreens, TheBoxFollowsADragAndSpringsBack) {
    Open("OmikujiScene");
    engine::GameObject& box = Object("OmikujiBox");
    const engine::Vector2 home = box.Layout().anchoredPosition;
    // The canvas is the 540x960 screen, so screen pixels are canvas units here.
    const engine::Vector2 at = box.WorldRect().Center();
    const engine::Vector2 moved = home + engine::Vector2{40, -60};
    // Each pointer event gets its own frame, so press, move and release are handled one after
    // another.
    engine::Input::Post({engine::PointerAction::Down, at});
    Run(1.0f / 60);
    engine::Input::Post({engine::PointerAction::Move, at + engine::Vector2{40, -60}});
    Run(1.0f / 60);
    EXPECT_EQ(box.Layout().anchoredPosition, moved);
    engine::Input::Post({engine::PointerAction::Up, at + engine::Vector2{40, -60}});
    Run(1.0f / 60);
    EXPECT_EQ(box.Layout().anchoredPosition, home);
}

TEST_F(OmikujiScreens, TheResultShowsTheSlipReadsItAloudAndGoesHome) {
    OmikujiData::OmikujiData_d(3, "DAIKICHI", "願いが叶います。", 0);
    Played();
    Open("ResultScene");
    EXPECT_EQ(TextOf("KekkaText"), "願いが叶います。\n\n\n");
    EXPECT_EQ(TextOf("GradeText"), "大吉");
    // This marker is what the home scene looks at to decide whether a shown fortune is to be
    // filed.
    EXPECT_EQ(PrefKeys::Read(PrefKeys::LastScene), "ResultScene");
    EXPECT_EQ(Played(), std::vector<std::string>{"3"});
    Screenshot("omikuji_result.png");
    Tap("BackButton");
    EXPECT_EQ(Played(), std::vector<std::string>{"hyoushigi1"});
    Run(0.8f);
    EXPECT_EQ(Engine().ActiveScene().Name(), "GameScene");
}

// Every field of the fortune's row is on the slip, and the grade's band dresses it.
TEST_F(OmikujiScreens, TheSlipShowsEveryFieldAndIsDressedByItsGrade) {
    struct Case {
        int32_t id;
        const char* grade;
        const char* number;
        const char* color;
        const char* direction;
        const char* item;
        bool celebrated;
        bool tied;
        const char* shot;
    };
    // One id each from the first, second and last band of ten, so id and grade agree with the
    // bands checked in CollectionBands.
    const Case cases[] = {
        {3, "DAIKICHI", "第\n三\n番", "空色", "南東", "鈴", true, false, "slip_daikichi.png"},
        {11, "KICHI", "第\n十\n一\n番", "緑", "東", "湯呑み", false, false, "slip_kichi.png"},
        {61, "DAIKYOU", "第\n六\n十\n一\n番", "白", "北", "梯子", false, true, "slip_daikyou.png"},
    };
    for (const Case& c : cases) {
        OmikujiData::OmikujiData_d(c.id, c.grade, "文", 0);
        Open("ResultScene");
        EXPECT_EQ(TextOf("NumberText"), c.number);
        EXPECT_EQ(TextOf("LuckyColorText"), c.color);
        EXPECT_EQ(TextOf("LuckyDirectionText"), c.direction);
        EXPECT_EQ(TextOf("LuckyItemText"), c.item);
        EXPECT_EQ(Active("Celebration"), c.celebrated) << c.id;
        EXPECT_EQ(Active("TieButton"), c.tied) << c.id;
        EXPECT_EQ(Active("TieAdvice"), c.tied) << c.id;
        Played();
        Run(0.6f);
        const std::vector<std::string> bells{"kuji_celebration"};
        // Equality means exactly one clip, the bells. For the other grades the comparison must be
        // false, so silence passes and so would a different clip.
        EXPECT_EQ(Played() == bells, c.celebrated) << "the top grade's bells, after its voice";
        Screenshot(c.shot);
    }
}

// A bad fortune is folded and tied to the rope; the player then goes home, where it is
// filed like every other.
TEST_F(OmikujiScreens, ABadFortuneIsTiedToTheRopeAndFiledAtHome) {
    // Draw, unlike the plain OmikujiData_d used above, leaves a fortune waiting that the home
    // scene can file.
    Game::PendingFortune::Draw(61, "DAIKYOU", "今が一番低いところです。", 0);
    Open("ResultScene");
    Played();
    Tap("TieButton");
    Run(0.1f);
    EXPECT_EQ(Played(), std::vector<std::string>{"musubi"});
    Run(1.0f);
    engine::GameObject& slip = Object("Canvas/Slip");
    EXPECT_LT(slip.LocalScale().x, 0.2f) << "folded";
    EXPECT_GT(slip.WorldRect().y, Object("TieButton").WorldRect().y) << "up by the rope";
    EXPECT_NE(TextOf("TieAdvice").find("結びました"), std::string::npos);
    Screenshot("slip_tied.png");
    Tap("TieButton");
    Run(1.6f);
    EXPECT_EQ(Engine().ActiveScene().Name(), "GameScene");
    const engine::IntStringDictionary collection = Game::FortuneCollection::Load();
    ASSERT_EQ(collection.Count(), 1u);
    EXPECT_EQ(collection.Entries()[0].key, 61);
}

TEST_F(OmikujiScreens, BackHomeFromATopGradeTheMaidenIsDelighted) {
    // The id stays 3 in both cases, so the reaction must come from the grade word.
    for (auto [grade, delighted] : {std::pair{"DAIKICHI", true}, {"KICHI", false}}) {
        OmikujiData::OmikujiData_d(3, grade, "文", 0);
        Open("ResultScene");
        Played();
        Open("GameScene");
        const std::vector<std::string> played = Played();
        const bool voiced = std::find(played.begin(), played.end(), "yorokobi") != played.end();
        EXPECT_EQ(voiced, delighted) << grade;
        auto* animator = Object("Miko").GetComponent<engine::Animator>();
        EXPECT_EQ(animator->CurrentState() == "yorokobi", delighted) << grade;
        if (delighted) {
            Run(0.5f);
            Screenshot("home_delight.png");
        }
    }
}

TEST_F(OmikujiScreens, ArrivingHomeFromAResultFilesTheFortuneOnce) {
    Game::PendingFortune::Draw(3, "DAIKICHI", "最初の文", 0);
    Open("ResultScene");
    Open("GameScene");
    EXPECT_EQ(PrefKeys::Read(PrefKeys::LastScene), "GameScene") << "the marker is used up";
    // Same id, new text: the count stays 1 and the first text is kept, so a repeated fortune does
    // not overwrite its entry.
    Game::PendingFortune::Draw(3, "DAIKICHI", "別の日の文", 0);
    Open("ResultScene");
    Open("GameScene");
    const engine::IntStringDictionary collection = Game::FortuneCollection::Load();
    ASSERT_EQ(collection.Count(), 1u);
    EXPECT_EQ(collection.Entries()[0].value, "最初の文");
    // Filing has to save at once; otherwise closing the game here could lose the fortune.
    EXPECT_FALSE(engine::Store::Current().HasUnsavedChanges());
}

// Left through the menu during the reveal, a draw is not filed, not even after a result
// shown earlier; its own slip files it later.
TEST_F(OmikujiScreens, OnlyAFortuneWhoseSlipWasShownIsFiled) {
    Game::PendingFortune::Draw(5, "DAIKICHI", "見た文", 0);
    Open("ResultScene");
    Open("GameScene");
    // The earlier visit home used the marker up, and neither the reveal nor the settings screen
    // sets it to ResultScene again, so 23 stays unfiled.
    Game::PendingFortune::Draw(23, "CHUKICHI", "まだ見ていない文", 0);
    Open("OmikujiScene");
    Open("SettingScene");
    Open("GameScene");
    auto ids = [] {
        std::vector<int32_t> kept;
        const engine::IntStringDictionary collection = Game::FortuneCollection::Load();
        for (const auto& entry : collection.Entries())
            kept.push_back(entry.key);
        return kept;
    };
    EXPECT_EQ(ids(), std::vector<int32_t>{5});
    // No new draw here: fortune 23 has waited through three scene changes, and showing its slip is
    // enough to file it on the next arrival home.
    Open("ResultScene");
    Open("GameScene");
    EXPECT_EQ(ids(), (std::vector<int32_t>{5, 23}));
}

TEST_F(OmikujiScreens, AResultMarkerLeftByAnEarlierRunFilesNothing) {
    // The id is static and may still hold an earlier test's fortune; 0 means none, as after a
    // restart, while the stored marker outlives the run.
    OmikujiData::id = 0;
    PrefKeys::Write(PrefKeys::LastScene, "ResultScene");
    Open("GameScene");
    EXPECT_TRUE(Game::FortuneCollection::Load().Empty());
}

TEST_F(OmikujiScreens, TheCollectionListsFortunesInDrawOrderAndShowsOneOnTap) {
    // Add is given just id and text; the list derives the grade from the id, so 23 falls into 21
    // to 30 and reads 中吉. Three of 70 leave 67.
    for (auto [id, text] : {std::pair{5, "五の文"}, {23, "二十三の文"}, {70, "七十の文"}})
        Game::FortuneCollection::Add(id, text);
    Open("OmikujiListScene");
    EXPECT_EQ(Labels(), (std::vector<std::string>{"No.5大吉", "No.23中吉", "No.70大凶"}));
    EXPECT_EQ(TextOf("CountText"), "3/70　のこり 67");
    EXPECT_FALSE(Active("ListFrame/EmptyText"));
    Tap(*Object("ListView/Content").Children()[1]);
    Run(0.4f);
    EXPECT_TRUE(Active("DialogCanvas/OmikujiPanel"));
    EXPECT_EQ(TextOf("OmikujiPanel/Frame/GradeText"), "中吉");
    EXPECT_NE(TextOf("OmikujiPanel/Frame/KekkaBox/KekkaText").find("二十三の文"),
              std::string::npos);
}

TEST_F(OmikujiScreens, AFullCollectionScrolls) {
    // Ids 1 to 70 fill every band, which makes the list taller than its view; dragging up by 300
    // must then raise the content.
    for (int id = 1; id <= 70; ++id)
        Game::FortuneCollection::Add(id, "文" + std::to_string(id));
    Open("OmikujiListScene");
    Screenshot("omikuji_collection_full.png");
    const float before = Object("ListView/Content").WorldRect().y;
    Drag("ListView", {0, 300});
    EXPECT_GT(Object("ListView/Content").WorldRect().y, before);
    EXPECT_EQ(TextOf("CountText"), "70/70　のこり 0");
}

TEST_F(OmikujiScreens, AnEmptyOrUnreadableCollectionShowsHowToFillIt) {
    // The collection is read from chara. Text that cannot be decoded counts as an empty list, and
    // the original is kept under chara.unreadable instead of being lost.
    engine::Prefs::SetString("chara", "%%% not base64 %%%");
    Open("OmikujiListScene");
    EXPECT_TRUE(Labels().empty());
    EXPECT_TRUE(Active("ListFrame/EmptyText"));
    EXPECT_EQ(TextOf("CountText"), "0/70　のこり 70");
    EXPECT_EQ(engine::Prefs::GetString("chara.unreadable"), "%%% not base64 %%%");
    Screenshot("omikuji_collection_empty.png");
}

// The window's test ad, as a player sees it over the home screen.
TEST_F(OmikujiScreens, TheTestAdCoversTheGameUntilItIsClosed) {
    // The SDK object is shared by the whole process, so the test undoes its changes at the end:
    // the presenter is cleared and the SDK reset, or later tests would meet this ad player.
    auto& sdk = engine::ads::VideoAdSdk::Shared();
    engine::ads::TestAdPlayer::Install(sdk);
    Open("GameScene");
    sdk.Start("m");
    sdk.Show("z");
    Run(3.0f);
    Screenshot("omikuji_test_ad.png");
    // NowTime serves as the trace a press of the draw button would leave, so an unchanged value
    // shows that the touch did not reach it.
    const std::string before = PrefKeys::Read(PrefKeys::NowTime);
    Tap("ShowOmikujiDrawButton");
    EXPECT_EQ(PrefKeys::Read(PrefKeys::NowTime), before) << "the ad takes the touch";
    Run(2.5f);
    Tap("TestAdPlayer/CloseButton");
    Run(0.1f);
    EXPECT_EQ(Engine().FindObjectOfType<engine::ads::TestAdPlayer>(), nullptr);
    sdk.SetPresenter(nullptr);
    sdk.Reset();
}

TEST(CollectionBands, TenIdsAGradeFromTheBest) {
    using OmikujiList::OmikujiListView;
    // Both sides of a band's edge are covered: 10 is still 大吉 while 11 is 吉, 60 is 凶 while 61 is
    // 大凶. Seven grades of ten ids end at 70, so 0 and 71 have no grade and give an empty word.
    const std::pair<int, const char*> cases[] = {
        {1, "大吉"}, {10, "大吉"}, {11, "吉"},   {30, "中吉"}, {31, "小吉"}, {50, "末吉"},
        {60, "凶"},  {61, "大凶"}, {70, "大凶"}, {0, ""},      {71, ""}};
    for (auto [id, word] : cases)
        EXPECT_EQ(OmikujiListView::GradeOfId(id), word) << id;
}

}  // namespace
