/*
 * Keeps the device state in one lazily built static that the static methods read and change.
 * Vibration goes through an installed callback, and having one is what makes CanVibrate true.
 */
#include "engine/core/Device.h"

namespace engine {
namespace {
struct DeviceState {
    bool spinner = false;
    std::function<void()> vibrate;
    int vibrations = 0;
};
DeviceState& State() {
    static DeviceState state;
    return state;
}
}  // namespace

void Device::StartBusySpinner(int) {
    State().spinner = true;
}
void Device::StopBusySpinner() {
    State().spinner = false;
}
bool Device::BusySpinnerShown() {
    return State().spinner;
}

bool Device::CanVibrate() {
    return static_cast<bool>(State().vibrate);
}
void Device::Vibrate() {
    // Counted before the callback is checked, so requests are recorded even with no vibrator
    // installed.
    State().vibrations++;
    if (State().vibrate)
        State().vibrate();
}
void Device::SetVibrator(std::function<void()> vibrate) {
    State().vibrate = std::move(vibrate);
}
int Device::VibrationCount() {
    return State().vibrations;
}

}  // namespace engine
