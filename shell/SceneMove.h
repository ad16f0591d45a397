#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"

namespace Lib {

// A button that fades to its scene.
class SceneMove : public engine::Component {
  public:
    std::string _SceneName;

    void Start() override;
    void SetSceneName(std::string SceneName) { _SceneName = std::move(SceneName); }
    static void Fields(engine::FieldList<SceneMove>& fields);
};

}  // namespace Lib
