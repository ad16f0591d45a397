#include "home/PanelSlider.h"

#include "engine/core/LayoutFields.h"
#include "engine/core/Log.h"
#include "engine/tween/TransformTweens.h"

void PanelSlider::Start() {
    BasePosition = gameObject().Position();
    engine::Log::Info("BasePosition " + std::to_string(BasePosition.x) + ", " +
                      std::to_string(BasePosition.y) + ", " + std::to_string(BasePosition.z));
    gameObject().SetPosition({kStartX, BasePosition.y, BasePosition.z});
}

// A slide during a running one starts from wherever the menu is; both run on.
void PanelSlider::Slide() {
    MenuOpenFlg = !MenuOpenFlg;
    engine::DOMoveX(gameObject(), MenuOpenFlg ? BasePosition.x : kHiddenX, kSlideSeconds);
}

void PanelSlider::Fields(engine::FieldList<PanelSlider>& fields) {
    fields.Add("Panel", &PanelSlider::Panel).Method("Slide", &PanelSlider::Slide);
}
