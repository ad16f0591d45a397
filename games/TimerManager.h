#pragma once

#include "shell/SceneMove.h"

// The coin game's timer. Its advertisement flag is static and owned by the shell's scene
// button, which clears it before every move, from any scene.
class TimerManager {
  public:
    static inline bool& ad_flg = Lib::SceneMove::ad_flg;
};
