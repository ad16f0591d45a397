/*
 * Exercises text entry from focus to the end of an edit. A tap on the field focuses it, posted
 * composition, text and backspaces are applied by the next frame, and a tap elsewhere ends the
 * edit and reports the final text.
 */
#include "engine/ui/InputField.h"

#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "tests/engine/input/EventsFixture.h"

namespace engine {
namespace {

using shrine::test::Events;

TEST_F(Events, TextFieldsTakeTypingUntilTheEditEnds) {
    GameObject& fieldObject = Box("Field", {0, 0, 300, 60});
    GameObject& label = CreateObject("Text", &fieldObject);
    label.AddComponent<Text>();
    auto& field = fieldObject.AddComponent<InputField>();
    field.characterLimit = 10;
    // A marker that differs from an empty text, so a missing report would show.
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
    // The text grows to 神社たろう, loses う, and nine more characters would make 13, so the last three
    // are dropped. The limit counts characters, not bytes; the Japanese ones take three bytes each
    // in UTF-8.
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
    // The caret label repeats the text at zero alpha, which takes up the same width unseen and
    // pushes the bar to just after the last glyph.
    EXPECT_EQ(caret.text, "<color=#00000000>みこ</color>|");
    EXPECT_EQ(count.text, "2/10");
    // 30 frames at 60 a second make 0.5 s, one half of the blink.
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
    // Losing focus hides the frame and caret but keeps what was typed.
    EXPECT_EQ(label.text, "みこ");
}

}  // namespace
}  // namespace engine
