/*
 * Keeps one coin in play while the timer runs, and holds the score. Update makes a coin whenever
 * CoinList is empty, and the coin calls DeleteList when it hits something or leaves the view,
 * which clears the way for the next. The kind drawn in MakeCoin is passed to the coin, whose hit
 * later adds or takes away a point through UpdatePoint.
 */
#include "games/CoinManager.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/LayoutFields.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/graphics/SpriteRenderer.h"
#include "games/Coin.h"
#include "games/TimerManager.h"

namespace {

constexpr float kMoneyPercent = 70;
constexpr int kMoneySprites = 6;  // "okane_0" .. "okane_5"

}  // namespace

void CoinManager::Start() {
    Panel = engine::Ref(engine::Engine::Current().Find("Panel"));
    CoinTemplate = engine::LayoutLoader::LoadPrefab("Prefabs/Coin");
}

void CoinManager::Update() {
    // Without a timer, or before it has started, no coin is made.
    TimerManager* timer = TimerManager::Instance();
    if (timer && timer->GetStartFlg() && CoinList.empty())
        MakeCoin();
}

void CoinManager::MakeCoin() {
    const bool money = Probability(kMoneyPercent);
    const std::string name =
        money ? "okane_" + std::to_string(engine::Random::Range(0, kMoneySprites)) : "0";
    const std::optional<engine::SpriteRef> sprite = GetSprite("Image/", name);
    engine::Log::Info("コインを生成します");

    engine::GameObject& coin = engine::LayoutLoader::Instantiate(*CoinTemplate, Panel.Get());
    Coin& behaviour = coin.AddComponent<Coin>();
    if (auto* image = coin.GetComponent<engine::SpriteRenderer>()) {
        // An unknown name leaves the coin without a picture; the play goes on.
        image->sprite = sprite.value_or(engine::SpriteRef{});
        image->SetSize({});  // the picture's own size
    }
    // The flag defaults to false, so without this call a money coin would cost a point.
    behaviour.SetJpnFlg(money);
    // Filling the list stops Update from making another coin in the next frame.
    CoinList.push_back(engine::Ref(&coin));
}

void CoinManager::UpdatePoint(int point, bool flg) {
    if (flg) {
        Point += point;
    } else if (Point != 0) {
        // Taking 3 from 2 would give -1, which is raised to 0.
        Point = std::max(0, Point - point);
    }
    if (engine::Text* line = text.Get())
        line->text = "ポイント:" + std::to_string(Point);
}

void CoinManager::DeleteList() {
    CoinList.clear();
    engine::Log::Info("リストをリセットしました");
}

void CoinManager::DeleteCoinObject() {
    if (CoinList.empty())
        return;
    // The entry stays listed, so Update makes no new coin until DeleteList clears it.
    if (engine::GameObject* coin = CoinList.front().Get())
        engine::Destroy(*coin);
}

std::optional<engine::SpriteRef> CoinManager::GetSprite(const std::string& fileName,
                                                        const std::string& spriteName) {
    for (engine::SpriteRef& sprite : engine::SpriteRef::LoadAll(fileName)) {
        // The first exact match wins; with none, the caller gets nullopt and decides what to show.
        if (sprite.Name() == spriteName)
            return sprite;
    }
    return std::nullopt;
}

bool CoinManager::Probability(float fPercent) {
    // For 70 percent, a random value of 0.5 gives 50 and passes, while 0.75 gives 75 and fails.
    return engine::Random::Value() * 100 < fPercent;
}

void CoinManager::Fields(engine::FieldList<CoinManager>& fields) {
    fields.Add("text", &CoinManager::text);
}
