#pragma once

#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "shell/SingletonComponent.h"

namespace Other {

// The three-page information menu: forward, back, and a close button that appears once
// the last page has been reached. Every opening starts at the first page; a way that
// leads nowhere (back on the first page, forward on the last) is shown switched off.
class InfoMenu : public SingletonComponent<InfoMenu> {
  public:
    // layout: the page texts; by default how this game's draws, coins and points work
    std::vector<std::string> hoge{
        "おみくじは毎日1回\n無料で引けます\n\n同じ日にもう1回引くには\n動画を最後まで見てね\n\n"
        "おみくじ箱を4回たたくと\n運勢があらわれます",
        "ジャンプゲームでコインを集めよう\nコイン10枚で引換券1枚\n\n引換券1枚で\n"
        "「引換券で引く」から1回\n\nお賽銭ゲームで10ポイント取ると\n動画を見てもう1回",
        "引換券で引くと\nおみくじポイントがもらえます\n運勢がよいほど多くもらえます\n\n"
        "おみくじポイントで\n毎週の景品に応募\n当たりは抽選結果で確認",
    };
    int currenthoge = 0;
    engine::Ref<engine::GameObject> InfoMenuText;
    engine::Ref<engine::GameObject> CloseButton;

    void OnEnable() override;
    void Start() override;
    void Next();
    void Prev();
    std::string Current() const;
    void ViewExec();

    static void Fields(engine::FieldList<InfoMenu>& fields);

  private:
    static constexpr int kLastPage = 2;
    engine::Ref<engine::Button> PrevButton;
    engine::Ref<engine::Button> NextButton;
};

}  // namespace Other
