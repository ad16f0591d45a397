/*
 * Plays a mock ad built from ordinary UI objects. Install gives the SDK a presenter that makes one
 * player per ad and passes it the SDK's done callback; Build lays out the controls, and Update
 * runs the clock that decides which of them show. Both buttons lead to End, which reports the
 * seconds and the skip flag once, then destroys the player.
 */
#include "engine/ads/TestAdPlayer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine::ads {
namespace {

constexpr int kAboveEverything = 1000;

// Both anchors sit on one point of the parent, so size is the object's own; callers that want it
// stretched spread the anchors afterwards.
GameObject& Box(const std::string& name, GameObject& parent, Vector2 anchor, Vector2 pos,
                Vector2 size) {
    GameObject& object = CreateObject(name, &parent);
    RectLayout& rect = object.EditLayout();
    rect.anchorMin = rect.anchorMax = anchor;
    rect.anchoredPosition = pos;
    rect.sizeDelta = size;
    return object;
}

Text& Label(GameObject& parent, const std::string& text, int size) {
    // Size zero with the anchors at the parent's corners makes the text fill its parent.
    GameObject& object = Box("Text", parent, {0.5f, 0.5f}, {}, {0, 0});
    object.EditLayout().anchorMin = {0, 0};
    object.EditLayout().anchorMax = {1, 1};
    Text& label = object.AddComponent<Text>();
    label.text = text;
    label.fontSize = size;
    label.bold = true;
    return label;
}

// A hue that cycles once every few seconds, so the "video" visibly plays.
Color Hue(float t) {
    auto wave = [t](float phase) { return 0.55f + 0.35f * std::sin(t * 1.7f + phase); };
    return {wave(0), wave(2.1f), wave(4.2f), 1};
}

}  // namespace

void TestAdPlayer::Install(VideoAdSdk& sdk) {
    sdk.SetPresenter([](const std::string&, std::function<void(int, bool)> done) {
        GameObject& root = CreateObject("TestAdPlayer");
        // The ad must outlive a scene load: if done were never called, the SDK would go on
        // refusing ads.
        DontDestroyOnLoad(root);
        auto& player = root.AddComponent<TestAdPlayer>();
        player.done_ = std::move(done);
        player.Build();
    });
}

void TestAdPlayer::Build() {
    GameObject& root = gameObject();
    root.AddComponent<Canvas>().sortingOrder = kAboveEverything;
    GameObject& backdrop = Box("Backdrop", root, {0.5f, 0.5f}, {}, {0, 0});
    backdrop.EditLayout().anchorMin = {0, 0};
    backdrop.EditLayout().anchorMax = {1, 1};
    backdrop.AddComponent<Image>().color = {0.06f, 0.06f, 0.09f, 1};

    GameObject& screen = Box("Screen", root, {0.5f, 0.5f}, {0, 60}, {480, 300});
    screen.AddComponent<Image>().color = Hue(0);
    screen_ = Ref(&screen);
    GameObject& ball = Box("Ball", screen, {0.5f, 0.5f}, {}, {56, 56});
    ball.AddComponent<Image>().color = Color::White();
    ball_ = Ref(&ball);
    Label(screen, "テスト広告", 44).color = {0.1f, 0.1f, 0.14f, 1};

    GameObject& counter = Box("Countdown", root, {0.5f, 0.5f}, {0, -150}, {480, 50});
    countdown_ = Ref(&Label(counter, "", 26));

    GameObject& skip = Box("SkipButton", root, {1, 0}, {-110, 90}, {180, 64});
    skip.AddComponent<Image>().color = {0.25f, 0.25f, 0.3f, 0.95f};
    skip.AddComponent<Button>().OnClickAsObservable().Subscribe([this] { Skip(); }).AddTo(*this);
    Label(skip, "スキップ ▶", 26);
    skip.SetActive(false);
    skip_ = Ref(&skip);

    GameObject& close = Box("CloseButton", root, {1, 1}, {-56, -56}, {72, 72});
    close.AddComponent<Image>().color = {0.9f, 0.9f, 0.92f, 1};
    close.AddComponent<Button>().OnClickAsObservable().Subscribe([this] { Close(); }).AddTo(*this);
    Label(close, "×", 40).color = {0.1f, 0.1f, 0.14f, 1};
    close.SetActive(false);
    close_ = Ref(&close);
    Update();
}

void TestAdPlayer::Update() {
    if (ended_)
        return;
    elapsed_ += Engine::Current().GetTime().deltaTime;
    // Held at zero once time is up. At 1.2 s elapsed 3.8 s are left, which the countdown rounds up
    // to 4, so it never reads 0.
    const float left = std::max(0.0f, kLength - elapsed_);
    if (Text* text = countdown_.Get()) {
        text->text =
            left > 0 ? "あと" + std::to_string(static_cast<int>(std::ceil(left))) + "秒で報酬獲得"
                     : "報酬を獲得しました";
    }
    if (GameObject* screen = screen_.Get())
        screen->GetComponent<Image>()->color = Hue(elapsed_);
    if (GameObject* ball = ball_.Get()) {
        ball->EditLayout().anchoredPosition = {190 * std::sin(elapsed_ * 2.3f),
                                               100 * std::abs(std::sin(elapsed_ * 3.1f)) - 50};
    }
    // Skip shows from 2 s until 5 s, then close takes its place; the two are never up together.
    if (GameObject* skip = skip_.Get())
        skip->SetActive(left > 0 && elapsed_ >= kSkippableAfter);
    if (GameObject* close = close_.Get())
        close->SetActive(left <= 0);
}

void TestAdPlayer::Skip() {
    End(true);
}

void TestAdPlayer::Close() {
    // The button appears only after the full length, but a direct call before that counts as a
    // skip.
    End(elapsed_ < kLength);
}

void TestAdPlayer::End(bool skipped) {
    if (ended_)
        return;
    // Set before done_ runs, so a second press or a call from within the callback can't report the
    // ad twice.
    ended_ = true;
    // Whole seconds, rounded down: a skip at 2.7 s reports 2.
    if (done_)
        done_(static_cast<int>(elapsed_), skipped);
    Destroy(gameObject());
}

}  // namespace engine::ads
