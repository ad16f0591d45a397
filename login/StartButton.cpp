/*
 * Passes two layout actions on to the audio and dialog managers, and does nothing when the manager
 * concerned has no instance.
 */
#include "login/StartButton.h"

#include "engine/core/LayoutFields.h"
#include "shell/AudioManager.h"
#include "shell/DialogManager.h"

namespace Login {

void StartButton::Button() {
    if (AudioManager* audio = AudioManager::Instance())
        audio->PlaySE("hyoushigi1", 0);
}

void StartButton::DiaLogClose() {
    if (auto* dialogs = Manager::DialogManager::Instance())
        dialogs->CloseErrorDiaLog();
}

// The layout finds the methods by these strings, so renaming one means changing the layouts too.
void StartButton::Fields(engine::FieldList<StartButton>& fields) {
    fields.Add("Particle", &StartButton::Particle)
        .Method("Button", &StartButton::Button)
        .Method("DiaLogClose", &StartButton::DiaLogClose);
}

}  // namespace Login
