#pragma once
// The home scene's draw. The daily draw picks a fortune on the device: one free draw per
// local calendar day, then one more for every rewarded ad watched to the end. The
// server-checked draw asks "fortune/draw/" instead, which spends a ticket and wins
// omikuji points; its button shows while the player holds a ticket.

#include <cstdint>
#include <string>
#include <vector>

#include "api/BaseApi.h"
#include "engine/core/Clock.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

namespace Game {

class OmikujiApi : public BaseApi {
  public:
    engine::Ref<engine::Button> ShowOmikujiDrawButton;
    // Shown while a ticket is held: starts the server-checked draw.
    engine::Ref<engine::Button> TicketDrawButton;
    // In the dialog hub's ad dialog, found at set-up.
    engine::Ref<engine::Button> AdOkButton;

    std::vector<std::vector<std::string>> csvDatas;
    int height = 0;
    static constexpr int size = 6;

    // The fortune picked for this visit; the daily draw gives no points.
    int32_t Id = 0;
    std::string Grade;
    std::string Description;
    int32_t Point = 0;
    // When the ad OK button was last taken.
    engine::DateTime nowTime2;
    static constexpr engine::DateTime UnixEpoch{1970, 1, 1, 0, 0, 0};

    static constexpr float kAdOkThrottle = 5.0f;
    static constexpr float kTicketDrawThrottle = 1.0f;

    void Start() override;

    void LotteryOmikuji();
    void ShowOmikujiDrawDialog();
    // The draw button's click: the day's free draw, or the ad dialog once it is used.
    void DailyDrawCheck();
    // The ticket button's click: the server-checked draw.
    void TicketDraw();
    // Asks for a rewarded ad; completes as soon as it is asked for.
    engine::Task<void> AdOmikujiDraw();

    engine::Task<void> Omikuji(bool AdFlg);
    engine::Task<void> OmikujiDraw();
    engine::Task<void> ExecuteApi();

    static int64_t GetUnixTime(const engine::DateTime& dateTime);
    static engine::DateTime GetDateTime(int64_t unixTime);

    static void Fields(engine::FieldList<OmikujiApi>& fields);

  private:
    // The ticket button's own operation: the draw, whose failures end with their dialog.
    engine::Task<void> DrawWithTicket();
    void SetUp();
    void Connect();
    void StoreNowTime(const engine::DateTime& time);
    // A fortune drawn earlier and not revealed yet goes to its reveal before any new draw.
    static bool RevealPending();
};

}  // namespace Game
