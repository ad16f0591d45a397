/*
 * Sets a target of 60 frames per second and puts the build version on screen and in the log.
 */
#include "shell/Init.h"

#include "engine/core/Engine.h"
#include "engine/core/LayoutFields.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "shell/UniVersionManager.h"

namespace Base {

void Init::Awake() {
    engine::Engine::Current().SetTargetFrameRate(60);
    // VersionText must be set and carry a Text component, as neither is checked.
    VersionText->GetComponent<engine::Text>()->text =
        "version" + UniVersionManager::GetBuildVersion();
    engine::Log::Info("version " + UniVersionManager::GetBuildVersion());
}

void Init::Fields(engine::FieldList<Init>& fields) {
    fields.Add("VersionText", &Init::VersionText);
}

}  // namespace Base
