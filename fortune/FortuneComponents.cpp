/*
 * Registers each component type under the string name that layouts use to ask for it.
 */
#include "fortune/FortuneComponents.h"

#include "engine/core/LayoutFields.h"
#include "fortune/Omikuji/Button.h"
#include "fortune/Omikuji/GlowVeil.h"
#include "fortune/Omikuji/HallMotion.h"
#include "fortune/Omikuji/StickDraw.h"
#include "fortune/OmikujiApi.h"
#include "fortune/OmikujiList/OmikujiListView.h"
#include "fortune/RewardAdInitializer.h"
#include "fortune/RewardAdScript.h"

void RegisterFortuneComponents() {
    using engine::ComponentRegistry;
    // The string is the key, independent of the C++ type name: renaming a class here leaves
    // layouts working as long as its string stays the same.
    ComponentRegistry::Register<Game::OmikujiApi>("Game.OmikujiApi");
    ComponentRegistry::Register<Omikuji::Button>("Omikuji.Button");
    ComponentRegistry::Register<Omikuji::GlowVeil>("Omikuji.GlowVeil");
    ComponentRegistry::Register<Omikuji::StickDraw>("Omikuji.StickDraw");
    ComponentRegistry::Register<Omikuji::CandleFlicker>("Omikuji.CandleFlicker");
    ComponentRegistry::Register<Omikuji::Sway>("Omikuji.Sway");
    ComponentRegistry::Register<OmikujiList::OmikujiListView>("OmikujiList.OmikujiListView");
    // These last two classes live in the global namespace, so their keys carry no prefix.
    ComponentRegistry::Register<RewardAdInitializer>("RewardAdInitializer");
    ComponentRegistry::Register<RewardAdScript>("RewardAdScript");
}
