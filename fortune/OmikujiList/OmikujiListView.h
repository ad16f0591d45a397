#pragma once
// The collection screen: one button per fortune drawn, in the order they were first drawn,
// labelled like "No.23中吉"; a tap shows the fortune in the dialog hub's omikuji panel.

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

namespace OmikujiList {

class OmikujiListView : public engine::Component {
  public:
    static constexpr const char* kTemplatePath = "Prefabs/ListButton";

    engine::Ref<engine::GameObject> Content;
    // "12/70" and how many remain; the hint shown while nothing has been drawn.
    engine::Ref<engine::Text> CountText;
    engine::Ref<engine::GameObject> EmptyText;

    void Start() override;

    // The grade word of an id's band of ten: 1-10 "大吉" ... 61-70 "大凶"; "" outside.
    static std::string GradeOfId(int32_t id);

    static void Fields(engine::FieldList<OmikujiListView>& fields);

  private:
    std::string grade_;  // of the item being built
};

}  // namespace OmikujiList
