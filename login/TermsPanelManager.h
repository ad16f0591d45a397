/*
 * Declares a page turner whose state is the pair page and closeFlg, with the wording of both pages
 * held as member defaults. Fields ties the controls and Switch to names for a layout, and Start
 * must run before Image because it fills Termtext.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace Manager {

// The two-page guide to applying for prizes and receiving them.
class TermsPanelManager : public engine::Component {
  public:
    engine::Ref<engine::Button> NextButton;
    engine::Ref<engine::Button> ReturnButton;
    engine::Ref<engine::Text> Term;
    engine::Ref<engine::GameObject> TermText;
    // The Text component of TermText, null until Start has run.
    engine::Ref<engine::Text> Termtext;
    // True only on page 1, where a forward tap goes to the DialogManager.
    bool closeFlg = false;
    // 0 or 1, also the index of the heading in text_array.
    int page = 0;
    std::vector<std::string> text_array{"応募から当選までの流れ", "当選後の流れ"};
    std::string text1 =
        "①おみくじを引いてポイントを取得\n\n②景品一覧ページから好きな景品を選択\n\n③おみくじポイン"
        "トを消費して景品に応募\n\n④応募した次の週の日曜日に抽選が行われる\n\n⑤当選したかどうかを抽"
        "選結果画面で確認\n\n※日曜日を週初めとする\n\n【景品の入れ替わり】\n毎週日曜日 "
        "0:00(日本時間)に\n"
        "その週の景品が並ぶ\n応募できるのはその週の\n土曜日 "
        "23:59まで\n\n【抽選】\n1週間の応募の中から\n"
        "次の日曜日 0:00〜12:00の間に\n抽選が行われる\n応募口数が多いほど当たりやすい";
    std::string text2 =
        "①当選したかどうかを抽選結果画面で確認\n\n②当選した景品を選択\n\n③メールアドレスを入力して"
        "申請ボタンを押下\n\n④1週間以内にメールアドレスにご連絡\n\n※受け取り申請可能期間は\n抽選さ"
        "れた週の土曜日 23:59:59までとなります";

    void Start() override;
    void Image(bool flg);
    void Switch();
    static void Fields(engine::FieldList<TermsPanelManager>& fields);
};

}  // namespace Manager
