/*
 * Builds the collection screen once, at start. The stored collection is loaded, its size drives
 * the counter and the empty hint, and each entry becomes an item made from one shared prefab. Each
 * button's tap handler carries its own copies of the description and grade, so a tap reads neither
 * the collection nor this view again.
 */
#include "fortune/OmikujiList/OmikujiListView.h"

#include <array>

#include "engine/core/LayoutFields.h"
#include "engine/core/LayoutLoader.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "fortune/FortuneCollection.h"
#include "fortune/OmikujiData.h"
#include "shell/DialogManager.h"

namespace OmikujiList {
namespace {

// The order is the rule: position n covers ids n * 10 + 1 to n * 10 + 10, so moving a word
// regrades ten fortunes.
constexpr std::array<std::string_view, 7> kBands{
    Base::OmikujiData::DAIKICHI, Base::OmikujiData::KICHI,    Base::OmikujiData::CHUKICHI,
    Base::OmikujiData::SHOKICHI, Base::OmikujiData::SUEKICHI, Base::OmikujiData::KYOU,
    Base::OmikujiData::DAIKYOU};

}  // namespace

void OmikujiListView::Fields(engine::FieldList<OmikujiListView>& fields) {
    fields.Add("Content", &OmikujiListView::Content)
        .Add("CountText", &OmikujiListView::CountText)
        .Add("EmptyText", &OmikujiListView::EmptyText);
}

std::string OmikujiListView::GradeOfId(int32_t id) {
    if (id < 1 || id > Game::FortuneCollection::kFortuneCount)
        return "";
    // Ids start at 1, so one is taken off before dividing: id 10 gives 9 / 10 = 0, the first band,
    // and id 11 gives 10 / 10 = 1, the second.
    return std::string(kBands[static_cast<size_t>((id - 1) / 10)]);
}

void OmikujiListView::Start() {
    const engine::IntStringDictionary collection = Game::FortuneCollection::Load();
    const int count = static_cast<int>(collection.Count());
    if (engine::Text* counter = CountText.Get()) {
        const int total = Game::FortuneCollection::kFortuneCount;
        // The remainder is held at 0 in case more entries are stored than the total.
        counter->text = std::to_string(count) + "/" + std::to_string(total) + "　のこり " +
                        std::to_string(std::max(0, total - count));
    }
    if (engine::GameObject* empty = EmptyText.Get())
        empty->SetActive(count == 0);
    if (count == 0)
        return;
    auto prefab = engine::LayoutLoader::LoadPrefab(kTemplatePath);
    engine::GameObject* content = Content.Get();
    for (const auto& entry : collection.Entries()) {
        grade_ = GradeOfId(entry.key);
        engine::GameObject& item = engine::LayoutLoader::Instantiate(*prefab, content);
        if (!item.Children().empty()) {
            if (auto* label = item.Children().front()->GetComponent<engine::Text>())
                label->text = "No." + std::to_string(entry.key) + grade_;
        }
        auto* button = item.GetComponent<engine::Button>();
        if (!button)
            continue;
        const std::string description = entry.value.value_or("");
        // Copied for this button because grade_ is overwritten by the next entry; reading the
        // member at tap time would give the last item's grade.
        const std::string grade = grade_;
        button->OnClickAsObservable()
            .Subscribe([description, grade] {
                engine::Log::Info(description);
                auto* dialogs = Manager::DialogManager::Instance();
                if (!dialogs)
                    return;
                dialogs->SetKekkaText(description);
                dialogs->SetGradetext(grade);
                dialogs->SwitchOmikujiPanel();
            })
            .AddTo(*this);
    }
}

}  // namespace OmikujiList
