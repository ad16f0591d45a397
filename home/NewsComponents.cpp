/*
 * Registers the news button's component under its layout name.
 */
#include "home/NewsComponents.h"

#include "engine/core/LayoutFields.h"
#include "home/NewsView.h"

void RegisterNewsComponents() {
    engine::ComponentRegistry::Register<News::NewsView>("News.NewsView");
}
