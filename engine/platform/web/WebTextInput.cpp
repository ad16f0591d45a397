/*
 * Each frame Follow compares the event system's focused field with the state it last acted on, and
 * shows or hides the page's input when the two differ. The other way, the page's listeners call
 * the exported functions at the end, which reach the field through the pointer Follow stored in
 * `served`.
 */
#include "engine/platform/web/WebTextInput.h"

#include <emscripten.h>

#include <functional>

#include "engine/core/Screen.h"
#include "engine/input/EventSystem.h"
#include "engine/render/Display.h"
#include "engine/ui/InputField.h"

namespace engine {
namespace {

// The exported functions are plain C calls without an object, so they find the event system here;
// null until the first Follow.
EventSystem* served = nullptr;

// clang-format off
EM_JS(void, shrine_text_show, (const char* text, float x, float y, float w, float h), {
    const input = document.getElementById('text-input');
    if (!input.shrineHooked) {
        // The element outlives each edit, so this flag keeps its listeners from being added again
        // on every show.
        input.shrineHooked = true;
        input.addEventListener('input', () => {
            const text = allocateUTF8(input.value);
            _shrine_text_changed(text);
            _free(text);
        });
        // Enter that only confirms an input method's composition must not end the edit; any other
        // Enter blurs, and the blur listener reports the end.
        input.addEventListener('keydown', (event) => {
            if (event.key === 'Enter' && !event.isComposing) input.blur();
        });
        input.addEventListener('blur', () => _shrine_text_ended());
    }
    input.value = UTF8ToString(text);
    Object.assign(input.style, {display: 'block', left: x + 'px', top: y + 'px',
                                width: w + 'px', height: h + 'px'});
    input.focus();
});
// clang-format on

// clang-format off
EM_JS(void, shrine_text_hide, (), {
    const input = document.getElementById('text-input');
    input.style.display = 'none';
    if (document.activeElement === input) input.blur();
});
// clang-format on

}  // namespace

WebTextInput::WebTextInput() = default;

WebTextInput::~WebTextInput() {
    if (on_)
        shrine_text_hide();
    served = nullptr;
}

void WebTextInput::Follow(EventSystem& events, const render::Display& display) {
    served = &events;
    InputField* field = events.FocusedField();
    if ((field != nullptr) == on_)
        return;
    on_ = field != nullptr;
    if (!field) {
        shrine_text_hide();
        return;
    }
    // The field's rectangle: canvas units (origin bottom-left) to the page's pixels.
    const Rect rect = field->gameObject().WorldRect();
    const float scale = static_cast<float>(display.CanvasSize().w) / Screen::kReferenceCanvas.x;
    const auto& layout = display.Layout();
    const SDL_Rect& canvas = layout.CanvasRect();
    const float density = layout.PixelDensity();
    // With scale 1.5, density 2 and the canvas at x 0, a field at x 100 lands at 100 * 1.5 / 2 =
    // 75 page pixels.
    const float left = (static_cast<float>(canvas.x) + rect.x * scale) / density;
    const float top =
        (static_cast<float>(canvas.y + canvas.h) - (rect.y + rect.height) * scale) / density;
    shrine_text_show(field->GetText().c_str(), left, top, rect.width * scale / density,
                     rect.height * scale / density);
}

}  // namespace engine

extern "C" {

EMSCRIPTEN_KEEPALIVE void shrine_text_changed(const char* text) {
    if (engine::served != nullptr) {
        if (engine::InputField* field = engine::served->FocusedField())
            field->SetText(text);
    }
}

EMSCRIPTEN_KEEPALIVE void shrine_text_ended() {
    // Hiding the input blurs it too, but by then Follow has seen no focused field, so no submit is
    // posted.
    if (engine::served != nullptr && engine::served->FocusedField() != nullptr)
        engine::served->PostSubmit();
}

}  // extern "C"
