/*
 * Swings the opacity of one graphic along a sine wave. Awake picks the image, or the text if there
 * is no image, and Update writes its alpha each frame.
 */
#include "shell/Blink.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/LayoutFields.h"

void Blink::Awake() {
    if (auto* own = GetComponent<engine::Image>()) {
        thisObjType = ObjType::IMAGE;
        image = engine::Ref<engine::Image>(own);
    } else {
        thisObjType = ObjType::TEXT;
        text = engine::Ref<engine::Text>(GetComponent<engine::Text>());
    }
}

void Blink::Update() {
    // At speed 1 the phase moves 5 radians per second, so a full pulse takes about 1.26 s.
    time += engine::Engine::Current().GetTime().deltaTime * 5.0f * speed;
    // Maps the sine's -1 to 1 onto 0 to 1; a phase of 0 would give 0.5.
    float alpha = std::sin(time) * 0.5f + 0.5f;
    engine::Graphic* graphic = thisObjType == ObjType::IMAGE
                                   ? static_cast<engine::Graphic*>(image.Get())
                                   : static_cast<engine::Graphic*>(text.Get());
    if (graphic)
        graphic->color.a = alpha;
}

void Blink::Fields(engine::FieldList<Blink>& fields) {
    fields.Add("speed", &Blink::speed);
}
