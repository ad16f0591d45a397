/*
 * Ties the home screen's component classes to the string names by which layouts refer to them.
 */
#include "home/HomeComponents.h"

#include "engine/core/LayoutFields.h"
#include "home/Button.h"
#include "home/FukidashiManager.h"
#include "home/InfoMenu.h"
#include "home/LogManager.h"
#include "home/PanelSlider.h"
#include "home/StatusStrip.h"
#include "home/TextController.h"
#include "home/TopView.h"

void RegisterHomeComponents() {
    using engine::ComponentRegistry;
    // The string is the layout's key, so it must stay when a class is renamed or moved.
    // PanelSlider has no prefix because its class sits outside any namespace; NewsView is
    // registered separately, in RegisterNewsComponents.
    ComponentRegistry::Register<Other::Button>("Other.Button");
    ComponentRegistry::Register<Other::InfoMenu>("Other.InfoMenu");
    ComponentRegistry::Register<Other::TextController>("Other.TextController");
    ComponentRegistry::Register<PanelSlider>("PanelSlider");
    ComponentRegistry::Register<Other::StatusStrip>("Other.StatusStrip");
    ComponentRegistry::Register<Top::TopView>("Top.TopView");
    ComponentRegistry::Register<Manager::FukidashiManager>("Manager.FukidashiManager");
    ComponentRegistry::Register<Manager::LogManager>("Manager.LogManager");
}
