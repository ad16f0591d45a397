/*
 * Runs the draws offered on the home scene: the daily one, another after a rewarded ad, and one
 * paid with a ticket through the server. Start picks a local fortune and connects the buttons; the
 * daily and ad draws pass that fortune to PendingFortune, while the ticket draw passes on the
 * server's reply. A successful draw leads to the box scene. The daily and ticket buttons first
 * look for a fortune that was drawn but not revealed, and reopen it instead of drawing.
 */
#include "fortune/OmikujiApi.h"

#include <exception>
#include <stdexcept>

#include "api/Commons/ServerErrorPolicy.h"
#include "engine/core/LayoutFields.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/store/Prefs.h"
#include "fortune/FortuneMasterData.h"
#include "fortune/OmikujiData.h"
#include "fortune/PendingFortune.h"
#include "fortune/RewardAdInitializer.h"
#include "shell/ActivityIndicator.h"
#include "shell/DialogManager.h"
#include "shell/FadeManager.h"
#include "shell/SceneNames.h"
#include "shell/store/PrefKeys.h"

namespace Game {

void OmikujiApi::Fields(engine::FieldList<OmikujiApi>& fields) {
    fields.Add("ShowOmikujiDrawButton", &OmikujiApi::ShowOmikujiDrawButton)
        .Add("TicketDrawButton", &OmikujiApi::TicketDrawButton);
}

void OmikujiApi::Start() {
    // Every visit of home follows the last change of the count (login, exchange, draw).
    if (engine::Button* ticket = TicketDrawButton.Get())
        ticket->gameObject().SetActive(PrefKeys::Read(PrefKeys::Ticket) > 0);
    try {
        SetUp();
    } catch (const std::exception& e) {
        // The buttons stay unconnected for this visit: pressing them does nothing.
        engine::Log::Error(std::string("the draw is not available: ") + e.what());
        return;
    }
    // Needs a successful SetUp, since Connect uses AdOkButton without checking it.
    Connect();
}

void OmikujiApi::SetUp() {
    const int k = engine::Random::Range(0, FortuneMasterData::kDrawableRows);
    csvDatas = FortuneMasterData::Load();
    height = static_cast<int>(csvDatas.size());
    // The local fortune is chosen here, when the scene starts, and not at the press;
    // LotteryOmikuji only hands it on.
    Fortune picked = FortuneMasterData::Take(csvDatas, k);
    Id = picked.id;
    Grade = std::move(picked.grade);
    Description = std::move(picked.description);
    // A local draw brings no points; the server's reply is what adds to the total.
    Point = 0;

    auto* dialogs = Manager::DialogManager::Instance();
    engine::GameObject* adDialog = dialogs ? dialogs->GetAdDiaLog() : nullptr;
    // A missing hub, dialog or button all end in the same exception, which Start logs.
    engine::GameObject* ok = adDialog ? adDialog->FindChild("Frame/AdOkButton") : nullptr;
    if (!ok || !ok->GetComponent<engine::Button>())
        throw std::runtime_error("no AdOkButton in the dialog hub's ad dialog");
    AdOkButton = engine::Ref(ok->GetComponent<engine::Button>());
}

void OmikujiApi::Connect() {
    if (engine::Button* draw = ShowOmikujiDrawButton.Get())
        draw->OnClickAsObservable().Subscribe([this] { DailyDrawCheck(); }).AddTo(*this);
    // The ad dialog outlives this scene: the subscription ends with this object instead.
    AdOkButton->OnClickAsObservable()
        .ThrottleFirst(kAdOkThrottle)
        .Subscribe([this] { AdOmikujiDraw(); })
        .AddTo(*this);
    if (engine::Button* ticket = TicketDrawButton.Get()) {
        ticket->ThrottledClicks(kTicketDrawThrottle)
            .Subscribe([this] { TicketDraw(); })
            .AddTo(*this);
    }
}

void OmikujiApi::LotteryOmikuji() {
    // The fortune is recorded before the scene is requested, so it is in place when the box scene
    // begins.
    PendingFortune::Draw(Id, Grade, Description, Point);
    if (FadeManager* fades = FadeManager::Instance())
        fades->LoadScene(SceneNames::OmikujiScene, FadeManager::kSceneFade);
}

// The answer is true whenever a waiting fortune was restored, even if there is no FadeManager to
// change the scene. Callers must stop then, or a new draw would replace that fortune.
bool OmikujiApi::RevealPending() {
    if (!PendingFortune::RestoreUnrevealed())
        return false;
    engine::Log::Info("引いたおみくじをまだ開いていません");
    if (FadeManager* fades = FadeManager::Instance())
        fades->LoadScene(SceneNames::OmikujiScene, FadeManager::kSceneFade);
    return true;
}

void OmikujiApi::ShowOmikujiDrawDialog() {
    if (auto* dialogs = Manager::DialogManager::Instance())
        dialogs->SwitchAdDialog();
}

void OmikujiApi::DailyDrawCheck() {
    // Neither the day's draw nor the ad dialog: that fortune is drawn already.
    if (RevealPending())
        return;
    const engine::DateTime now = engine::Clock::LocalNow();
    const std::string stored = PrefKeys::Read(PrefKeys::NowTime);
    std::optional<engine::DateTime> last = engine::Culture::ParseGeneral(stored);
    if (!last) {
        // A region format changed since it was written: never lock the daily draw for it.
        engine::Log::Error("NowTime '" + stored + "' cannot be read; counted as a new day");
    }
    // The calendar date counts, not 24 hours: after a draw at 23:50, the next is allowed at 0:10.
    if (!last || !last->SameDate(now)) {
        LotteryOmikuji();
    } else {
        ShowOmikujiDrawDialog();
    }
    // Written on both branches. On the same day it only moves the time within that date, and after
    // an unreadable value it leaves one in the current format.
    StoreNowTime(now);
}

void OmikujiApi::StoreNowTime(const engine::DateTime& time) {
    PrefKeys::Write(PrefKeys::NowTime, engine::Culture::FormatGeneral(time));
    engine::Prefs::Save();
    engine::Log::Info("保存");
}

engine::Task<void> OmikujiApi::AdOmikujiDraw() {
    RewardAdInitializer* ads = RewardAdInitializer::Instance();
    if (!ads)
        return engine::CompletedTask();
    // Captures nothing and looks the hub up when called, so it does not depend on this object
    // still existing.
    ads->SetErrorHandler([] {
        if (auto* dialogs = Manager::DialogManager::Instance())
            dialogs->ShowErrorDiaLog(RewardAdInitializer::kAdErrorText, true);
    });
    // The ad can finish after this object is gone, so the callback holds a Ref and checks it; in
    // that case nothing is stored or drawn.
    ads->ShowAd([self = engine::Ref(this)] {
        OmikujiApi* api = self.Get();
        if (!api)
            return;
        api->StoreNowTime(api->nowTime2);
        // The dialog lives on across scenes: left open, it would cover the box to shake.
        if (auto* dialogs = Manager::DialogManager::Instance())
            dialogs->CloseAdDialog();
        api->LotteryOmikuji();
    });
    nowTime2 = engine::Clock::LocalNow();
    engine::Log::Info("保存");
    return engine::CompletedTask();
}

void OmikujiApi::TicketDraw() {
    if (RevealPending())
        return;
    DrawWithTicket();
}

// TicketDraw starts this without awaiting it, so a failure has to end here: no caller is left to
// receive it.
engine::Task<void> OmikujiApi::DrawWithTicket() {
    try {
        engine::Task<void> draw = Omikuji(false);
        co_await draw;
    } catch (const std::exception&) {
        // Shown to the player already, as the dialog of its kind; the tap ends here.
    }
}

engine::Task<void> OmikujiApi::Omikuji(bool /*AdFlg*/) {
    engine::Task<void> draw = OmikujiDraw();
    co_await draw;
}

// A failed call throws at its co_await and skips the scene change, so the box scene opens only
// once the server's fortune has been stored.
engine::Task<void> OmikujiApi::OmikujiDraw() {
    Other::ActivityIndicator::ShowIfPresent();
    engine::Task<void> call = ExecuteApi();
    co_await call;
    Other::ActivityIndicator::HideIfPresent();
    if (FadeManager* fades = FadeManager::Instance())
        co_await fades->TransScene(SceneNames::OmikujiScene, FadeManager::kSceneFade);
}

engine::Task<void> OmikujiApi::ExecuteApi() {
    Other::ActivityIndicator::ShowIfPresent();
    // Read before the new fortune is recorded and added to afterwards: 120 points held and 30
    // drawn are saved as 150.
    const int32_t total = Base::OmikujiData::GetOmikujiPoint();
    std::exception_ptr failure;
    try {
        engine::Task<Contract::OmikujiData> sent = ExecuteFortuneDrawAsync();
        Contract::OmikujiData reply = co_await sent;
        // Comes before anything is stored, so a reply refused here by an exception changes neither
        // the fortune, the tickets nor the points.
        Commons::ServerErrorPolicy::CheckReply(reply.args.mainteFlg, reply.code);
        const auto& args = reply.args;
        PendingFortune::Draw(args.id, args.grade, args.description, args.point);
        // The server's count replaces the local one instead of being reduced by one here; Start
        // reads it to decide whether the ticket button shows.
        PrefKeys::Write(PrefKeys::Ticket, args.ticket);
        engine::Prefs::Save();
        Base::OmikujiData::SaveData(total + args.point);
        Other::ActivityIndicator::HideIfPresent();
        co_return;
    } catch (...) {
        // Catches failures of the request, the check and the storing alike; they are reported and
        // thrown on after the block.
        failure = std::current_exception();
    }
    Commons::ServerErrorPolicy::ReportFailure(TypeName(), failure);
    // Only the message travels on, not the original exception type, so anything that depends on
    // the kind of failure belongs in the report above.
    throw std::runtime_error(engine::ErrorMessage(failure));
}

// Counts seconds from UnixEpoch: a time one minute after it gives 60, an earlier one a negative
// number.
int64_t OmikujiApi::GetUnixTime(const engine::DateTime& dateTime) {
    return dateTime.ToEpochSeconds() - UnixEpoch.ToEpochSeconds();
}

// The inverse of GetUnixTime; both must use the same UnixEpoch for a value to survive the round
// trip.
engine::DateTime OmikujiApi::GetDateTime(int64_t unixTime) {
    return engine::DateTime::FromEpochSeconds(UnixEpoch.ToEpochSeconds() + unixTime);
}

}  // namespace Game
