#include "shell/ShellComponents.h"

#include "engine/core/LayoutFields.h"
#include "shell/FadeManager.h"
#include "shell/FadePanelManager.h"
#include "shell/FadeSample.h"
#include "shell/Init.h"
#include "shell/InitScene.h"
#include "shell/SafeArea.h"
#include "shell/SceneMove.h"

void RegisterShellComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<Base::Init>("Base.Init");
    ComponentRegistry::Register<Base::InitScene>("Base.InitScene");
    ComponentRegistry::Register<Base::FadePanelManager>("Base.FadePanelManager");
    ComponentRegistry::Register<FadeManager>("FadeManager");
    ComponentRegistry::Register<Lib::SceneMove>("Lib.SceneMove");
    ComponentRegistry::Register<SafeArea>("SafeArea");
    ComponentRegistry::Register<FadeSample>("FadeSample");
}
