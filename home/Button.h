#pragma once

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "shell/SingletonComponent.h"

namespace Other {

// The home screen's small controls, bound to buttons in the layouts: pop-ups through the
// dialog hub, the info menu's pages, the maiden's modes and a few scene moves.
class Button : public SingletonComponent<Button> {
  public:
    static constexpr const char* kCoinInfo =
        "===コイン===\nジャンプゲーム内で現れるコイン\n10個集めると自動で引換券と交換される";
    static constexpr const char* kTicketInfo =
        "===引換券==="
        "\nコインを10個集めると自動で交換される\n引換券を1枚消費するとおみくじを引くことができる";
    // The counter it explains is the omikuji point total: points come only with a draw
    // that spends a ticket.
    static constexpr const char* kLotteryPointInfo =
        "===おみくじポイント==="
        "\n引換券でおみくじを引くともらえるポイント\n消費する事で懸賞に応募することができる";

    void SwitchAnimatorComponent();
    void SwitchFreeMode();
    void InfoMenuButtonPrev();
    void InfoMenuButtonNext();
    void SwitchInfoMenu();
    void NextAdDialog();
    void CloseAdDialog();
    void CloseNewsDialog();
    void SwitchInfoDialog();
    void ReturnLoginScene();
    void SwitchOmikujiPanel();
    void SwitchTermsPanel();
    void ClosePointPanel();
    void CloseStatusPanel();
    void OpenStatusPanel();
    void MoveScene();
    void MoveScene2();
    void MoveSceneHome();
    void CoinButton();
    void TicketButton();
    void LotteryPointButton();

    static void Fields(engine::FieldList<Button>& fields);

  private:
    static void ShowInfo(const std::string& text);
    static void LoadMoveScene();
};

}  // namespace Other
