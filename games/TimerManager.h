#pragma once

// The coin game's timer. Its advertisement flag is static: scene buttons clear it
// before every move, from any scene.
class TimerManager {
  public:
    static inline bool ad_flg = false;
};
