/*
 * Starts the controller's task at each click of the draw button. Awake makes the subscription, and
 * an unbound button simply gets none.
 */
#include "home/TopView.h"

#include "engine/core/LayoutFields.h"

namespace Top {

void TopView::Awake() {
    Api = engine::Ref(GetComponent<Commons::Api::RegisterLoginTokenApi>());
    if (engine::Button* button = OmikujiButton.Get()) {
        button->OnClickAsObservable()
            .Subscribe([this] { Controller.Execute().Forget(); })
            .AddTo(*this);
    }
}

void TopView::Fields(engine::FieldList<TopView>& fields) {
    fields.Add("OmikujiButton", &TopView::OmikujiButton);
}

}  // namespace Top
