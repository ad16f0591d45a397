#pragma once
// The fortune result: the slip's number, grade, message, lucky colour, direction and item,
// and the points it won. The grade's band dresses the slip: the top grade is celebrated,
// the two bad ones are offered the custom of tying the slip at the shrine. Arriving here
// marks the slip as shown, so the fortune joins the collection at the next home.

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

namespace Result {

// How a grade is met on its slip.
enum class GradeBand { Celebrated, Plain, Tied };

class ResultScene : public engine::Component {
  public:
    engine::Ref<engine::Text> KekkaText;
    // What a ticket's draw won; empty for the day's and the ads' draws, which win nothing.
    engine::Ref<engine::Text> KekkaPointText;
    engine::Ref<engine::Text> GradeText;

    void Start() override;

    static GradeBand BandOf(std::string_view gradeCode);

  private:
    void ShowLuckyFields();
    void DressForBand();
};

}  // namespace Result
