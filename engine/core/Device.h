#pragma once
// Device services: the platform busy spinner, vibration, the build flag.

#include <functional>

namespace engine {

class Device {
  public:
    static void StartBusySpinner(int style = 0);
    static void StopBusySpinner();
    static bool BusySpinnerShown();

    static bool CanVibrate();
    static void Vibrate();
    // The platform layer installs its vibrator (none: the device cannot vibrate).
    static void SetVibrator(std::function<void()> vibrate);
    // Vibrations requested so far (tests and scripts read it).
    static int VibrationCount();

    static constexpr bool IsDevelopmentBuild() {
#ifdef ENGINE_DEVELOPMENT_BUILD
        return true;
#else
        return false;
#endif
    }
};

}  // namespace engine
