#pragma once

#include <vector>

#include "games/PositionShake.h"
#include "shell/SingletonComponent.h"

// The coin game's screen shaker: the offertory box shakes the screen when a coin arrives.
class CameraShake : public SingletonComponent<CameraShake>, public PositionShake {
  public:
    // Starts a position shake on each object with this shaker's settings.
    void Shake(const std::vector<engine::Ref<engine::GameObject>>& objects);
    void ShakePanel() { Shake(shakeObjects); }

    static void Fields(engine::FieldList<CameraShake>& fields);
};
