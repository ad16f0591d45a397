/*
 * Holds the text being typed and mirrors it into the labels every frame. Insert and Backspace work
 * only between Focus and EndEdit, which publishes the result, while SetText works at any time.
 * Update rebuilds the display from the committed text plus the composition. Lengths are counted in
 * UTF-8 code points, not bytes.
 */
#include "engine/ui/InputField.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// Keeps whole characters only, up to `limit`.
std::string TruncateCodePoints(const std::string& utf8, size_t limit) {
    size_t count = 0;
    for (size_t i = 0; i < utf8.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a character, so only lead bytes count. With limit 2,
        // "aéb" is cut at byte 3, where the third lead byte finds count already at 2.
        if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80 && count++ == limit) {
            return utf8.substr(0, i);
        }
    }
    return utf8;
}

size_t CodePoints(const std::string& utf8) {
    size_t count = 0;
    for (unsigned char byte : utf8)
        count += (byte & 0xC0) != 0x80;
    return count;
}

}  // namespace

void InputField::SetText(std::string text) {
    text_ = characterLimit > 0 ? TruncateCodePoints(text, static_cast<size_t>(characterLimit))
                               : std::move(text);
}

void InputField::Focus() {
    if (!IsInteractable())
        return;
    focused_ = true;
    caretTime_ = 0;  // the caret shows at once where the tap landed
}

void InputField::Insert(const std::string& utf8) {
    if (!focused_)
        return;
    // The commit takes the place of the text being composed; keeping both would show it twice.
    composition_.clear();
    SetText(text_ + utf8);
}

void InputField::Backspace() {
    if (!focused_ || text_.empty())
        return;
    // Steps back over continuation bytes to the lead byte, so a whole character goes: "aé" loses
    // two bytes and leaves "a".
    size_t end = text_.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(text_[end]) & 0xC0) == 0x80)
        --end;
    text_.erase(end);
}

void InputField::EndEdit() {
    if (!focused_)
        return;
    // Cleared before notifying, so a subscriber that calls EndEdit again returns at once.
    focused_ = false;
    composition_.clear();
    endEdit_.OnNext(text_);
}

void InputField::Awake() {
    if (!textComponent) {
        GameObject* label = gameObject().FindChild("Text");
        textComponent = Ref<Text>(label ? label->GetComponent<Text>() : nullptr);
    }
    if (!placeholder)
        placeholder = Ref<GameObject>(gameObject().FindChild("Placeholder"));
    if (!caretText) {
        GameObject* caret = gameObject().FindChild("Caret");
        caretText = Ref<Text>(caret ? caret->GetComponent<Text>() : nullptr);
    }
}

void InputField::Update() {
    caretTime_ = std::fmod(caretTime_ + Engine::Current().GetTime().deltaTime, kCaretPeriod);
    bool caretOn = focused_ && caretTime_ < kCaretPeriod / 2;
    const std::string shown = text_ + composition_;
    if (Text* text = textComponent.Get())
        text->text = shown;
    // The typed text, drawn clear, puts the bar exactly after the last glyph.
    if (Text* caret = caretText.Get())
        caret->text = caretOn ? "<color=#00000000>" + shown + "</color>|" : "";
    if (GameObject* hint = placeholder.Get())
        hint->SetActive(text_.empty() && composition_.empty() && !focused_);
    if (GameObject* frame = focusFrame.Get())
        frame->SetActive(focused_);
    if (Text* count = countText.Get()) {
        // The composition is counted too, so the number can pass the limit until Insert commits
        // the text and SetText cuts it.
        count->text = std::to_string(CodePoints(shown));
        if (characterLimit > 0)
            count->text += "/" + std::to_string(characterLimit);
    }
}

}  // namespace engine
