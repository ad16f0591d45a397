#pragma once

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Observable.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Text;

// A one-line text entry. `textComponent` shows the text (default: the child "Text"),
// `placeholder` the hint while empty (default: the child "Placeholder"). Typing goes
// through the platform's text input (IME included). While focused, `caretText` (default:
// the child "Caret", laid over the text with the same font) blinks a bar after the last
// character and `focusFrame` is shown; `countText` shows "4/10" against the limit. The
// text component itself only ever holds what was typed.
class InputField : public Selectable {
  public:
    int characterLimit = 0;  // 0: none
    Ref<Text> textComponent;
    Ref<GameObject> placeholder;
    Ref<Text> caretText;
    Ref<GameObject> focusFrame;
    Ref<Text> countText;

    static constexpr float kCaretPeriod = 1.0f;  // on for half of it, off for the other half

    const std::string& GetText() const { return text_; }
    void SetText(std::string text);
    bool Focused() const { return focused_; }
    void Focus();
    // Text committed by the platform (already composed by the IME).
    void Insert(const std::string& utf8);
    void Backspace();
    // The IME's text still being composed, shown but not part of the text.
    void SetComposition(std::string utf8) { composition_ = std::move(utf8); }
    const std::string& Composition() const { return composition_; }
    void EndEdit();
    Observable<std::string> OnEndEditAsObservable() { return endEdit_.AsObservable(); }

    void Awake() override;
    void Update() override;
    static void Fields(FieldList<InputField>& fields);

  private:
    std::string text_;
    std::string composition_;
    bool focused_ = false;
    float caretTime_ = 0;
    Subject<std::string> endEdit_;
};

}  // namespace engine
