#pragma once

#include "api/Commons/Api/RegisterLoginTokenApi.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "home/TopController.h"

namespace Top {

// The home screen's hook on its draw button.
class TopView : public engine::Component {
  public:
    engine::Ref<engine::Button> OmikujiButton;
    engine::Ref<Commons::Api::RegisterLoginTokenApi> Api;
    TopController Controller;

    void Awake() override;

    static void Fields(engine::FieldList<TopView>& fields);
};

}  // namespace Top
