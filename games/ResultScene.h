#pragma once
// The fortune result: the slip's message, its grade word and the points it won. Arriving
// here marks the slip as shown, so the fortune joins the collection at the next home.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

namespace Result {

class ResultScene : public engine::Component {
  public:
    engine::Ref<engine::Text> KekkaText;
    // What a ticket's draw won; empty for the day's and the ads' draws, which win nothing.
    engine::Ref<engine::Text> KekkaPointText;
    engine::Ref<engine::Text> GradeText;

    void Start() override;
};

}  // namespace Result
