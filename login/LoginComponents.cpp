/*
 * Ties the component classes of the login scene, its panels and its menu to the names layouts use
 * for them.
 */
#include "login/LoginComponents.h"

#include "engine/core/LayoutFields.h"
#include "login/LoginApi.h"
#include "login/LoginView.h"
#include "login/MenuButton.h"
#include "login/MenuView.h"
#include "login/PlayerGreeting.h"
#include "login/StartButton.h"
#include "login/StartPanelManager.h"
#include "login/TermClose.h"
#include "login/TermView.h"
#include "login/TermsPanelManager.h"

// Has to run before a layout that uses one of these names is loaded.
void RegisterLoginComponents() {
    using engine::ComponentRegistry;
    // Each string repeats the class's namespace and name, so TermClose comes under Lib and the two
    // panel managers under Manager. Layouts hold the strings, so a class that moves to another
    // namespace must keep its old one here.
    ComponentRegistry::Register<Login::LoginView>("Login.LoginView");
    ComponentRegistry::Register<Login::LoginApi>("Login.LoginApi");
    ComponentRegistry::Register<Login::StartButton>("Login.StartButton");
    ComponentRegistry::Register<Login::TermView>("Login.TermView");
    ComponentRegistry::Register<Login::MenuView>("Login.MenuView");
    ComponentRegistry::Register<Login::MenuButton>("Login.MenuButton");
    ComponentRegistry::Register<Login::PlayerGreeting>("Login.PlayerGreeting");
    ComponentRegistry::Register<Lib::TermClose>("Lib.TermClose");
    ComponentRegistry::Register<Manager::StartPanelManager>("Manager.StartPanelManager");
    ComponentRegistry::Register<Manager::TermsPanelManager>("Manager.TermsPanelManager");
}
