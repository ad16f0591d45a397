#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"

namespace Lib {

// A button that fades to its scene.
class SceneMove : public engine::Component {
  public:
    std::string _SceneName;
    // The coin game's long-play flag (its TimerManager::ad_flg): one value for the whole app,
    // kept here below the games because every scene button clears it, from any scene.
    static inline bool ad_flg = false;

    void Start() override;
    void SetSceneName(std::string SceneName) { _SceneName = std::move(SceneName); }
    static void Fields(engine::FieldList<SceneMove>& fields);
};

}  // namespace Lib
