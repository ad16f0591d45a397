/*
 * Starts a fade to Scene1, two seconds each way, if a FadeManager exists.
 */
#include "shell/FadeSample.h"

#include "shell/FadeManager.h"
#include "shell/SceneNames.h"

void FadeSample::FadeScene() {
    if (FadeManager* fade = FadeManager::Instance())
        fade->LoadScene(SceneNames::Scene1, 2);
}
