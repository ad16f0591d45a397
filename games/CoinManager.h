#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/LayoutLoader.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "shell/SingletonComponent.h"

// Supplies the coin game's coins, one at a time while the play runs, and keeps the score.
class CoinManager : public SingletonComponent<CoinManager> {
  public:
    std::vector<engine::Ref<engine::GameObject>> CoinList;
    std::shared_ptr<engine::Prefab> CoinTemplate;
    engine::Ref<engine::GameObject> Panel;
    int Point = 0;
    engine::Ref<engine::Text> text;  // layout: the score line

    void Start() override;
    void Update() override;

    int GetPoint() const { return Point; }
    // Adds (flg) or takes away `point`, never going below 0, and redraws the score line.
    void UpdatePoint(int point, bool flg);
    // Forgets the coins on the list, leaving their objects alone.
    void DeleteList();
    // Destroys the first coin on the list, leaving the list alone.
    void DeleteCoinObject();
    static std::optional<engine::SpriteRef> GetSprite(const std::string& fileName,
                                                      const std::string& spriteName);
    // True `fPercent` percent of the time.
    static bool Probability(float fPercent);

    static void Fields(engine::FieldList<CoinManager>& fields);

  private:
    void MakeCoin();
};
