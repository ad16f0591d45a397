/*
 * Shows the first text at Start and one more at each press of mouse button 0.
 */
#include "home/TextController.h"

#include "engine/core/LayoutFields.h"
#include "engine/input/Input.h"

namespace Other {

void TextController::Start() {
    ShowNextLine();
}

void TextController::Update() {
    if (engine::Input::GetMouseButtonDown(0))
        ShowNextLine();
}

void TextController::ShowNextLine() {
    // currentLine is the next line to show. With three lines, Start and two presses use them up,
    // and later presses stop here at 3.
    if (currentLine >= static_cast<int>(scenarios.size()))
        return;
    if (engine::Text* text = uiText.Get())
        text->text = scenarios[static_cast<size_t>(currentLine)];
    ++currentLine;
}

void TextController::Fields(engine::FieldList<TextController>& fields) {
    fields.Add("scenarios", &TextController::scenarios).Add("uiText", &TextController::uiText);
}

}  // namespace Other
