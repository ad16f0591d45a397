#pragma once

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// Pulses the opacity of its object's image, or else its text.
class Blink : public engine::Component {
  public:
    enum class ObjType { TEXT = 0, IMAGE = 1 };

    float speed = 1.0f;
    engine::Ref<engine::Text> text;
    engine::Ref<engine::Image> image;
    float time = 0;
    ObjType thisObjType = ObjType::TEXT;

    void Awake() override;
    void Update() override;
    static void Fields(engine::FieldList<Blink>& fields);
};
