#include "prizes/Prize/ApplyView.h"

#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ChildText.h"
#include "engine/ui/UiTweens.h"
#include "fortune/OmikujiData.h"
#include "prizes/InfoDialog.h"
#include "prizes/LotteryChusenPointText.h"
#include "prizes/PrizeList/PrizeListView.h"
#include "shell/ActivityIndicator.h"

namespace Prize {

namespace {

// A control of this dialog: looked up inside it, so two open dialogs never share one.
engine::GameObject& Control(const engine::GameObject& dialog, const char* name) {
    engine::GameObject* found = dialog.FindChild(name);
    if (!found)
        throw std::runtime_error("'" + dialog.Path() + "' has no '" + name + "'");
    return *found;
}

// Two things can fail: a missing child throws in Control, and a child without the component T
// throws here. Either way Awake stops before the dialog is fully connected.
template <class T>
T& ControlWith(const engine::GameObject& dialog, const char* name) {
    engine::GameObject& object = Control(dialog, name);
    T* component = object.GetComponent<T>();
    if (!component)
        throw std::runtime_error("'" + object.Path() + "' is not the control it should be");
    return *component;
}

}  // namespace

void ApplyView::Awake() {
    PrizeApplyApi = engine::Ref(&gameObject().AddComponent<Commons::Api::PrizeApplyApi>());
    const engine::GameObject& dialog = gameObject();
    engine::ChildText(dialog, 0).text = PrizeName;
    engine::ChildText(dialog, "Image/TermText").text =
        "何口応募しますか？\n" + std::to_string(PrizePrice) +
        "おみくじポイントを1口として応募できます。\n※抽選結果は毎週日曜日\n午後12時以降にご確認いた"
        "だけます。";
    InputField = engine::Ref(&ControlWith<engine::InputField>(dialog, "InputField"));
    CloseApplyViewButton = engine::Ref(&Control(dialog, "CloseApplyViewButton"));
    ApplyButton = engine::Ref(&Control(dialog, "ApplyButton"));
    plusButton = engine::Ref(&ControlWith<engine::Button>(dialog, "plus"));
    minusButton = engine::Ref(&ControlWith<engine::Button>(dialog, "minus"));
    ShowCount();

    ControlWith<engine::Button>(dialog, "CloseApplyViewButton")
        .OnClickAsObservable()
        .Subscribe([this] { Close(); })
        .AddTo(*this);
    plusButton->OnClickAsObservable()
        .Subscribe([this] {
            if (applynum < kMaxUnits) {
                applynum += 1;
                ShowCount();
            }
        })
        .AddTo(*this);
    minusButton->OnClickAsObservable()
        .Subscribe([this] {
            if (applynum > 1) {
                applynum -= 1;
                ShowCount();
            }
        })
        .AddTo(*this);
    // Three seconds: a double tap sends one application.
    ControlWith<engine::Button>(dialog, "ApplyButton")
        .OnClickAsObservable()
        .ThrottleFirst(3.0f)
        .Subscribe([this] { Apply().Forget(); })
        .AddTo(*this);
}

void ApplyView::ShowCount() {
    InputField->SetText(std::to_string(applynum));
    // Greyed at either end, so the player sees the count can go no further.
    minusButton->interactable = applynum > 1;
    plusButton->interactable = applynum < kMaxUnits;
}

void ApplyView::Close() {
    engine::Log::Info(CloseApplyViewButton->Path());
    // With a CanvasGroup the dialog fades for 0.3 seconds and is destroyed when the fade
    // completes; without one it goes at once.
    auto* group = GetComponent<engine::CanvasGroup>();
    if (!group) {
        engine::Destroy(gameObject());
        return;
    }
    engine::GameObject* dialog = &gameObject();
    engine::DOFade(*group, 0, 0.3f).OnComplete([dialog] { engine::Destroy(*dialog); });
}

// An exact match is enough: at a price of 30, three units cost 90, so a total of 90 passes and 89
// does not.
bool ApplyView::IsApply() const {
    return Base::OmikujiData::GetOmikujiPoint() >= Cost();
}

void ApplyView::CompleteApply() {
    // Cost() is 64 bits wide, so the subtraction is too, and only its result is narrowed.
    const auto left = static_cast<int32_t>(Base::OmikujiData::GetOmikujiPoint() - Cost());
    Base::OmikujiData::SaveData(left);
    Other::LotteryChusenPointText::RefreshShown();
    engine::Log::Info("消費おみくじポイント数:" + std::to_string(left));
}

engine::Task<void> ApplyView::Apply() {
    const engine::Ref<ApplyView> self(this);
    if (!IsApply()) {
        // The device's copy may be behind the server's (points granted meanwhile): the
        // refusal rests on the figure the server answers now.
        auto reload = PrizeList::PrizeListView::ReloadShown();
        const bool answered = co_await reload;
        if (!answered || !self.Get())
            co_return;
        if (!IsApply()) {
            Prizes::ShowInfo("必要おみくじポイントが足りません。");
            co_return;
        }
    }
    Other::ActivityIndicator::ShowIfPresent();
    std::exception_ptr failure;
    Contract::PrizeApplyData reply;
    try {
        auto call = PrizeApplyApi->Execute(PrizeId, applynum);
        reply = co_await call;
    } catch (...) {
        failure = std::current_exception();
    }
    // The call has told the player and hidden the indicator; nothing is spent.
    if (failure) {
        engine::Log::Info("application not sent: " + engine::ErrorMessage(failure));
        co_return;
    }
    Other::ActivityIndicator::HideIfPresent();
    // Spent on the server even when the dialog was closed meanwhile.
    if (reply.code != 0)
        co_return;
    CompleteApply();
    Prizes::ShowInfo("応募完了しました。");
    // Done with: the list shows the units and the total the server now holds.
    if (ApplyView* shown = self.Get())
        shown->Close();
    PrizeList::PrizeListView::ReloadShown().Forget();
}

}  // namespace Prize
