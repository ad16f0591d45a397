#include "engine/input/EventSystem.h"

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// Screen pixels equal canvas units here; later-created graphics lie on top.
class Events : public ::testing::Test {
  protected:
    Events()
        : events(
              engine,
              [this](Vector2 p) {
                  std::vector<Graphic*> hits;
                  for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
                      Graphic* g = it->Get();
                      if (g && g->gameObject().ActiveInHierarchy() && g->CatchesTouches() &&
                          g->gameObject().WorldRect().Contains(p)) {
                          hits.push_back(g);
                      }
                  }
                  return hits;
              },
              [](Vector2 screen) { return screen; }) {
        Input::Reset();
    }

    GameObject& Box(const std::string& name, Rect r, GameObject* parent = nullptr) {
        GameObject& o = CreateObject(name, parent);
        o.EditLayout() = {{0, 0}, {0, 0}, {0, 0}, {r.x, r.y}, {r.width, r.height}};
        graphics.emplace_back(&o.AddComponent<Image>());
        return o;
    }
    Button& MakeButton(const std::string& name, Rect r, int* clicks) {
        auto& button = Box(name, r).AddComponent<Button>();
        button.OnClickAsObservable().Subscribe([clicks] { (*clicks)++; });
        return button;
    }
    void Tap(Vector2 at, Vector2 releaseAt) {
        Input::Post({PointerAction::Down, at});
        engine.Frame(1.0f / 60);
        Input::Post({PointerAction::Up, releaseAt});
        engine.Frame(1.0f / 60);
    }
    void Tap(Vector2 at) { Tap(at, at); }

    Engine engine;
    std::vector<Ref<Graphic>> graphics;
    EventSystem events;
};

TEST_F(Events, AClickIsAPressAndAReleaseOnTheSameButton) {
    int clicks = 0;
    Button& button = MakeButton("B", {0, 0, 100, 100}, &clicks);
    Input::Post({PointerAction::Down, {50, 50}});
    engine.Frame(1.0f / 60);
    EXPECT_TRUE(button.Pressed()) << "visible pressed state while held";
    EXPECT_EQ(clicks, 0);
    Input::Post({PointerAction::Up, {60, 40}});
    engine.Frame(1.0f / 60);
    EXPECT_FALSE(button.Pressed());
    EXPECT_EQ(clicks, 1);
    Tap({50, 50}, {300, 300});
    EXPECT_EQ(clicks, 1) << "released off the button";
}

// A 200-unit viewport at (0, 0) with ten 50-unit button rows: 300 units to scroll.
class ScrollEvents : public Events {
  protected:
    ScrollEvents() {
        GameObject& viewport = Box("Viewport", {0, 0, 200, 200});
        list = &viewport.AddComponent<ScrollList>();
        GameObject& content = CreateObject("Content", &viewport);
        list->content = Ref(&content);
        for (int i = 0; i < 10; ++i) {
            auto& row = Box("Row" + std::to_string(i), {0, 0, 200, 50}, &content);
            auto& button = row.AddComponent<Button>();
            button.OnClickAsObservable().Subscribe([this, i] { clicked.push_back(i); });
        }
        engine.Frame(1.0f / 60);
    }
    void Drag(Vector2 from, Vector2 by) {
        Input::Post({PointerAction::Down, from});
        engine.Frame(1.0f / 60);
        for (int step = 1; step <= 5; ++step) {
            Input::Post({PointerAction::Move, from + by * (static_cast<float>(step) / 5)});
            engine.Frame(1.0f / 60);
        }
        Input::Post({PointerAction::Up, from + by});
        engine.Frame(1.0f / 60);
    }

    ScrollList* list = nullptr;
    std::vector<int> clicked;
};

TEST_F(ScrollEvents, ADragScrollsTheListWithoutClickingTheRowItBeganOn) {
    Drag({100, 175}, {0, 80});
    EXPECT_FLOAT_EQ(list->Offset(), 80) << "the whole drag, threshold included";
    EXPECT_TRUE(clicked.empty());
    // Row 0 now starts 80 units above the viewport's top: the top row is row 1.
    Tap({100, 175});
    EXPECT_EQ(clicked, std::vector<int>{2});
    // A press that wanders less than the threshold is still a click.
    clicked.clear();
    Drag({100, 175}, {6, -3});
    EXPECT_EQ(clicked, std::vector<int>{2});
    EXPECT_FLOAT_EQ(list->Offset(), 80);
}

TEST_F(ScrollEvents, TheListStopsAtBothEnds) {
    Drag({100, 100}, {0, 900});
    EXPECT_FLOAT_EQ(list->Offset(), 300);
    Drag({100, 100}, {0, -900});
    EXPECT_FLOAT_EQ(list->Offset(), 0);
}

TEST_F(ScrollEvents, TheWheelScrollsTheListUnderThePointer) {
    list->wheelStep = 40;
    Input::Post({PointerAction::Wheel, {100, 100}, -2});
    engine.Frame(1.0f / 60);
    EXPECT_FLOAT_EQ(list->Offset(), 80) << "towards the player: later rows";
    Input::Post({PointerAction::Wheel, {100, 100}, 1});
    engine.Frame(1.0f / 60);
    EXPECT_FLOAT_EQ(list->Offset(), 40);
    Input::Post({PointerAction::Wheel, {400, 400}, -5});
    engine.Frame(1.0f / 60);
    EXPECT_FLOAT_EQ(list->Offset(), 40) << "not over the list";
    EXPECT_TRUE(clicked.empty());
}

TEST(EventSystemLifetime, AnEventSystemThatGoesLeavesTheEngineRunning) {
    Engine engine;
    int raycasts = 0;
    {
        EventSystem events(
            engine,
            [&](Vector2) {
                raycasts++;
                return std::vector<Graphic*>{};
            },
            [](Vector2 screen) { return screen; });
        Input::Reset();
        Input::Post({PointerAction::Down, {10, 10}});
        engine.Frame(1.0f / 60);
    }
    EXPECT_EQ(raycasts, 1);
    Input::Post({PointerAction::Up, {10, 10}});
    Input::Post({PointerAction::Down, {10, 10}});
    engine.Frame(1.0f / 60);
    EXPECT_EQ(raycasts, 1) << "its hooks went with it";
}

TEST_F(Events, ABlockerOnTopSwallowsTouchesAndGroupsCanStopIt) {
    int clicks = 0;
    MakeButton("B", {0, 0, 100, 100}, &clicks);
    GameObject& blocker = Box("Blocker", {0, 0, 540, 960});
    Tap({50, 50});
    EXPECT_EQ(clicks, 0);
    auto& group = blocker.AddComponent<CanvasGroup>();
    group.blocksRaycasts = false;
    Tap({50, 50});
    EXPECT_EQ(clicks, 1) << "a group that does not block lets touches through";
    blocker.SetActive(false);
    Tap({50, 50});
    EXPECT_EQ(clicks, 2);
}

TEST_F(Events, NonInteractableControlsTakeNoClicks) {
    int clicks = 0;
    Button& button = MakeButton("B", {0, 0, 100, 100}, &clicks);
    button.interactable = false;
    Tap({50, 50});
    button.interactable = true;
    button.gameObject().AddComponent<CanvasGroup>().interactable = false;
    Tap({50, 50});
    EXPECT_EQ(clicks, 0);
}

TEST_F(Events, ChildGraphicsPressTheirButton) {
    int clicks = 0;
    Button& button = MakeButton("B", {0, 0, 200, 100}, &clicks);
    Box("Label", {10, 10, 50, 50}, &button.gameObject());
    Tap({20, 20});
    EXPECT_EQ(clicks, 1);
}

TEST_F(Events, SlidersFollowThePointer) {
    auto& slider = Box("S", {100, 0, 200, 20}).AddComponent<Slider>();
    float reported = -1;
    slider.OnValueChangedAsObservable().Subscribe([&](float v) { reported = v; });
    Input::Post({PointerAction::Down, {150, 10}});
    engine.Frame(1.0f / 60);
    EXPECT_FLOAT_EQ(slider.Value(), 0.25f);
    GameObject& handle = CreateObject("Handle", &slider.gameObject());
    handle.EditLayout();  // a UI object
    Input::Post({PointerAction::Move, {400, 10}});
    engine.Frame(1.0f / 60);
    EXPECT_FLOAT_EQ(slider.Value(), 1.0f);
    EXPECT_FLOAT_EQ(reported, 1.0f);
    EXPECT_FLOAT_EQ(handle.Layout().anchorMin.x, 1.0f) << "the knob follows the value";
    slider.SetValue(0.5f);
    engine.Frame(1.0f / 60);
    EXPECT_FLOAT_EQ(handle.Layout().anchorMax.x, 0.5f);
}

// A 20-unit knob travels between 10 and 190 units along a 200-unit slider, so it stays
// inside at both ends; the fill reaches the knob's centre.
TEST_F(Events, ASliderKeepsItsKnobInsideAndFillsUpToIt) {
    auto& slider = Box("S", {100, 0, 200, 20}).AddComponent<Slider>();
    GameObject& handle = CreateObject("Handle", &slider.gameObject());
    handle.EditLayout() = {{0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {0, 0}, {20, 20}};
    GameObject& fill = CreateObject("Fill", &slider.gameObject());
    fill.EditLayout() = {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
    for (float value : {0.0f, 0.5f, 1.0f}) {
        SCOPED_TRACE(value);
        slider.SetValue(value);
        engine.Frame(1.0f / 60);
        const Rect knob = handle.WorldRect();
        EXPECT_FLOAT_EQ(knob.x + knob.width / 2, 110 + 180 * value);
        EXPECT_GE(knob.x, 100);
        EXPECT_LE(knob.x + knob.width, 300);
        const Rect filled = fill.WorldRect();
        EXPECT_FLOAT_EQ(filled.x, 100);
        EXPECT_FLOAT_EQ(filled.x + filled.width, 110 + 180 * value);
    }
    // A press on the knob's place at full reads full.
    Input::Post({PointerAction::Down, {290, 10}});
    engine.Frame(1.0f / 60);
    EXPECT_FLOAT_EQ(slider.Value(), 1.0f);
}

TEST_F(Events, TextFieldsTakeTypingUntilTheEditEnds) {
    GameObject& fieldObject = Box("Field", {0, 0, 300, 60});
    GameObject& label = CreateObject("Text", &fieldObject);
    label.AddComponent<Text>();
    auto& field = fieldObject.AddComponent<InputField>();
    field.characterLimit = 10;
    std::string ended = "-";
    field.OnEndEditAsObservable().Subscribe([&](std::string text) { ended = text; });
    Tap({10, 10});
    ASSERT_EQ(events.FocusedField(), &field);
    events.PostComposition("じんじゃ");
    engine.Frame(1.0f / 60);
    EXPECT_EQ(label.GetComponent<Text>()->text, "じんじゃ") << "composition shows while typing";
    events.PostText("神社");
    events.PostText("たろう");
    events.PostBackspace();
    events.PostText("ー12345678");
    engine.Frame(1.0f / 60);
    EXPECT_EQ(field.GetText(), "神社たろー12345") << "limited to ten characters";
    Tap({500, 900});
    EXPECT_EQ(ended, "神社たろー12345");
    EXPECT_EQ(events.FocusedField(), nullptr);
}

// What shows the player where typing goes: the caret after the last glyph, blinking; the
// focus frame; the count against the limit. The label itself holds only the text.
TEST_F(Events, AFocusedFieldShowsItsCaretFrameAndCount) {
    GameObject& fieldObject = Box("Field", {0, 0, 300, 60});
    auto& label = CreateObject("Text", &fieldObject).AddComponent<Text>();
    auto& caret = CreateObject("Caret", &fieldObject).AddComponent<Text>();
    GameObject& frame = CreateObject("Focus", &fieldObject);
    auto& count = CreateObject("Count").AddComponent<Text>();
    auto& field = fieldObject.AddComponent<InputField>();
    field.characterLimit = 10;
    field.focusFrame = Ref<GameObject>(&frame);
    field.countText = Ref<Text>(&count);
    engine.Frame(1.0f / 60);
    EXPECT_FALSE(frame.ActiveSelf());
    EXPECT_EQ(caret.text, "");
    EXPECT_EQ(count.text, "0/10");

    Tap({10, 10});
    events.PostText("みこ");
    engine.Frame(1.0f / 60);
    EXPECT_TRUE(frame.ActiveSelf());
    EXPECT_EQ(label.text, "みこ");
    EXPECT_EQ(caret.text, "<color=#00000000>みこ</color>|");
    EXPECT_EQ(count.text, "2/10");
    for (int i = 0; i < 30; ++i)
        engine.Frame(1.0f / 60);
    EXPECT_EQ(caret.text, "") << "half a second later the caret is off";
    for (int i = 0; i < 30; ++i)
        engine.Frame(1.0f / 60);
    EXPECT_NE(caret.text, "") << "and on again";

    Tap({500, 900});
    engine.Frame(1.0f / 60);
    EXPECT_FALSE(frame.ActiveSelf());
    EXPECT_EQ(caret.text, "");
    EXPECT_EQ(label.text, "みこ");
}

TEST_F(Events, DragsReachTheObjectUnderThePress) {
    struct DragProbe : Component {
        Vector2 total;
        void OnDrag(const PointerEventData& e) override { total = total + e.delta; }
    };
    auto& probe = Box("Coin", {0, 0, 50, 50}).AddComponent<DragProbe>();
    Input::Post({PointerAction::Down, {10, 10}});
    Input::Post({PointerAction::Move, {30, 15}});
    Input::Post({PointerAction::Move, {90, 40}});
    Input::Post({PointerAction::Up, {90, 40}});
    engine.Frame(1.0f / 60);
    EXPECT_EQ(probe.total, (Vector2{80, 30}));
}

}  // namespace
}  // namespace engine
