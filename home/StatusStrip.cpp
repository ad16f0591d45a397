/*
 * Copies the stored counters and the player's name into the labels, once at Start and then at
 * intervals counted by Update. Refresh does all the reading and also restarts the count.
 */
#include "home/StatusStrip.h"

#include "engine/core/Engine.h"
#include "engine/core/LayoutFields.h"
#include "shell/store/PrefKeys.h"

namespace Other {

namespace {

void Show(const engine::Ref<engine::Text>& label, const std::string& text) {
    // A label the layout left unbound is skipped.
    if (engine::Text* t = label.Get())
        t->text = text;
}

}  // namespace

void StatusStrip::Start() {
    Refresh();
}

void StatusStrip::Update() {
    sinceRefresh_ += engine::Engine::Current().GetTime().deltaTime;
    if (sinceRefresh_ >= kRefreshSeconds)
        Refresh();
}

void StatusStrip::Refresh() {
    // Set to zero with no remainder carried over: a frame that brings 0.48 to 0.53 refreshes, and
    // the next interval starts from 0.
    sinceRefresh_ = 0;
    Show(CoinText, std::to_string(PrefKeys::Read(PrefKeys::Coin)) + "枚");
    Show(TicketText, std::to_string(PrefKeys::Read(PrefKeys::Ticket)) + "枚");
    Show(PointText, std::to_string(PrefKeys::Read(PrefKeys::AllOmikujiPoint)) + "ポイント");
    const std::string name = PrefKeys::Read(PrefKeys::UserName);
    // Without a stored name the label is blanked, so the suffix never stands alone.
    Show(NameText, name.empty() ? "" : name + " さん");
}

void StatusStrip::Fields(engine::FieldList<StatusStrip>& fields) {
    fields.Add("CoinText", &StatusStrip::CoinText)
        .Add("TicketText", &StatusStrip::TicketText)
        .Add("PointText", &StatusStrip::PointText)
        .Add("NameText", &StatusStrip::NameText);
}

}  // namespace Other
