#pragma once
// The fortune result: the slip's message and its grade word. Arriving here marks the
// result as seen, so the home scene adds it to the collection next.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

namespace Result {

class ResultScene : public engine::Component {
  public:
    engine::Ref<engine::Text> KekkaText;
    engine::Ref<engine::Text> GradeText;

    void Start() override;
};

}  // namespace Result
