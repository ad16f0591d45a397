/*
 * Ties each shell component class to the type name by which a layout asks for it. The registration
 * has to run before a layout that uses these names is loaded, as the API test fixture does before
 * it loads its scene text.
 */
#include "shell/ShellComponents.h"

#include "engine/core/LayoutFields.h"
#include "shell/ActivityIndicator.h"
#include "shell/AudioBgm.h"
#include "shell/AudioManager.h"
#include "shell/AudioSe.h"
#include "shell/AutoDestoryParticle.h"
#include "shell/Blink.h"
#include "shell/DialogManager.h"
#include "shell/FadeManager.h"
#include "shell/FadePanelManager.h"
#include "shell/FadeSample.h"
#include "shell/Init.h"
#include "shell/InitScene.h"
#include "shell/MenuCanvasManager.h"
#include "shell/ParticleManager.h"
#include "shell/SafeArea.h"
#include "shell/SceneMove.h"

void RegisterShellComponents() {
    using engine::ComponentRegistry;
    // The text must match the layouts letter for letter, including odd spellings such as
    // AutoDestoryParticle. A namespace becomes a dotted prefix, and classes outside a namespace go
    // by their bare name. Renaming a class here leaves layouts working as long as its text stays
    // the same.
    ComponentRegistry::Register<Base::Init>("Base.Init");
    ComponentRegistry::Register<Base::InitScene>("Base.InitScene");
    ComponentRegistry::Register<Base::FadePanelManager>("Base.FadePanelManager");
    ComponentRegistry::Register<FadeManager>("FadeManager");
    ComponentRegistry::Register<Lib::SceneMove>("Lib.SceneMove");
    ComponentRegistry::Register<SafeArea>("SafeArea");
    ComponentRegistry::Register<FadeSample>("FadeSample");
    ComponentRegistry::Register<AudioManager>("AudioManager");
    ComponentRegistry::Register<Other::AudioBgm>("Other.AudioBgm");
    ComponentRegistry::Register<Other::AudioSe>("Other.AudioSe");
    ComponentRegistry::Register<Manager::DialogManager>("Manager.DialogManager");
    ComponentRegistry::Register<Other::ActivityIndicator>("Other.ActivityIndicator");
    ComponentRegistry::Register<Manager::MenuCanvasManager>("Manager.MenuCanvasManager");
    ComponentRegistry::Register<Manager::ParticleManager>("Manager.ParticleManager");
    ComponentRegistry::Register<Blink>("Blink");
    ComponentRegistry::Register<AutoDestoryParticle>("AutoDestoryParticle");
}
