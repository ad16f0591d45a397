#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"

namespace Lib {

// A button that fades to its scene.
class SceneMove : public engine::Component {
  public:
    // The coin game's long-play flag (its TimerManager::ad_flg): one value for the whole app,
    // kept here below the games because every scene button clears it, from any scene.
    static inline bool ad_flg = false;

    void Start() override;
    void SetSceneName(std::string SceneName) { sceneName_ = std::move(SceneName); }
    static void Fields(engine::FieldList<SceneMove>& fields);

  private:
    std::string sceneName_;  // the layouts' `_SceneName`, a name C++ keeps for itself
};

}  // namespace Lib
