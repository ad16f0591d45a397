/*
 * Blocks taps and shows the platform spinner while a server call runs. Show turns the blocker on
 * and starts the spinner in a task that nobody awaits; Hide undoes both. The blocker is a plain
 * on/off state, not a count, so one Hide lifts it however many Shows came before.
 */
#include "shell/ActivityIndicator.h"

#include "engine/core/Device.h"
#include "engine/core/LayoutFields.h"

namespace Other {

void ActivityIndicator::Awake() {
    KeepSingleInstance();
}

void ActivityIndicator::Show() {
    ActivityIndicatorBan->SetActive(true);
    StartSpinner().Forget();
}

engine::Task<void> ActivityIndicator::StartSpinner() {
    engine::Device::StartBusySpinner(_androidStyle);
    co_await engine::NextFrame();
}

void ActivityIndicator::Hide() {
    ActivityIndicatorBan->SetActive(false);
    engine::Device::StopBusySpinner();
}

void ActivityIndicator::ShowIfPresent() {
    if (ActivityIndicator* indicator = Instance())
        indicator->Show();
}

void ActivityIndicator::HideIfPresent() {
    if (ActivityIndicator* indicator = Instance())
        indicator->Hide();
}

void ActivityIndicator::Fields(engine::FieldList<ActivityIndicator>& fields) {
    fields.Add("ActivityIndicatorBan", &ActivityIndicator::ActivityIndicatorBan)
        .Add("_androidStyle", &ActivityIndicator::_androidStyle);
}

}  // namespace Other
