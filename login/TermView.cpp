/*
 * Runs the terms panel, where consenting starts the login. Consent sets `loggingIn_` and
 * `windowEnds_`, and ShowConsentState derives the button's look from both. The button comes back
 * either directly, when a login fails, or through Update once the window has passed. The click
 * throttle keeps its own seven seconds, so Consent has to reset it together with `windowEnds_`.
 */
#include "login/TermView.h"

#include "engine/core/Engine.h"
#include "engine/core/LayoutFields.h"
#include "engine/core/Log.h"
#include "login/PanelLabels.h"
#include "login/TermClose.h"
#include "shell/AudioManager.h"
#include "shell/DialogManager.h"

namespace Login {

namespace {

void ToggleTermPanel() {
    if (auto* dialogs = Manager::DialogManager::Instance())
        dialogs->SwitchTermPanel();
}

}  // namespace

void TermView::Awake() {
    Api = GetComponent<Commons::Api::RegisterLoginTokenApi>();
    CApi = GetComponent<Commons::Api::CreateUserApi>();
    AApi = GetComponent<Commons::Api::AuthenticationApi>();
    TermViewButton->ThrottledClicks(1.0f).Subscribe([this] { OpenFullTerms(); }).AddTo(*this);
    NotConsentButton->OnClickAsObservable().Subscribe(&ToggleTermPanel).AddTo(*this);
    ListenForConsent();
}

// Seven seconds: a slow login cannot be started twice from the panel.
void TermView::ListenForConsent() {
    // Kept so that Consent can dispose it after a failure. A login slower than the window is still
    // covered, as `loggingIn_` keeps the button greyed.
    consentClicks_ = ConsentButton->OnClickAsObservable()
                         .ThrottleFirst(kConsentWindow)
                         .Subscribe([this] { Consent().Forget(); })
                         .AddTo(*this);
}

void TermView::OpenFullTerms() {
    auto prefab = engine::LayoutLoader::LoadPrefab("Prefabs/TermsPanel");
    engine::GameObject& page = engine::LayoutLoader::Instantiate(*prefab, DialogCanvas.Get());
    // The closing behaviour is added here, so the prefab's first child must carry a button.
    page.AddComponent<Lib::TermClose>();
}

bool TermView::WindowHolds() const {
    return engine::Engine::Current().GetTime().time < windowEnds_;
}

void TermView::Update() {
    // Waits out the rest of the window after a login: one that took 2 s leaves the button grey for
    // 5 more. Testing `interactable` first avoids setting the label again every frame.
    if (!loggingIn_ && !ConsentButton->interactable && !WindowHolds())
        ShowConsentState();
}

void TermView::ShowConsentState() {
    ConsentButton->interactable = !loggingIn_ && !WindowHolds();
    Manager::PanelLabels::SetLabel(*ConsentButton, loggingIn_ ? kLoggingInLabel : kConsentLabel);
}

engine::Task<void> TermView::Consent() {
    loggingIn_ = true;
    windowEnds_ = engine::Engine::Current().GetTime().time + kConsentWindow;
    ShowConsentState();
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->StopSE();
        audio->PlaySE("hyoushigi1", 0);
    }
    auto login = Controller.ExecuteFromTap(Api, CApi, AApi);
    const bool loggedIn = co_await login;
    // The login may have changed the scene and destroyed this view, so this comes before any
    // member is used again.
    if (IsDestroyed())
        co_return;
    loggingIn_ = false;
    // A failed login leaves the panel open, so the player can fix the name or retry.
    if (!loggedIn) {
        // The run is over: a corrected name is taken at once, not after the rest of the
        // seven seconds.
        consentClicks_.Dispose();
        // A new subscription starts with a fresh throttle; after a failure at 2 s the old one
        // would ignore taps for 5 more. Without the dispose, one tap could later run Consent
        // twice.
        ListenForConsent();
        // Zero lies in the past, so ShowConsentState enables the button at once.
        windowEnds_ = 0;
    }
    ShowConsentState();
    if (!loggedIn)
        co_return;
    ToggleTermPanel();
}

void TermView::Fields(engine::FieldList<TermView>& fields) {
    fields.Add("TermViewButton", &TermView::TermViewButton)
        .Add("ConsentButton", &TermView::ConsentButton)
        .Add("NotConsentButton", &TermView::NotConsentButton)
        .Add("DialogCanvas", &TermView::DialogCanvas)
        .Add("TermCloseButton", &TermView::TermCloseButton);
}

}  // namespace Login
