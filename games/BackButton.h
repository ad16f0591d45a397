#pragma once
// The result scene's way home. Its start reads the drawn fortune aloud.

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"

namespace Result {

class BackButton : public engine::Component {
  public:
    void Start() override;
    void MoveScene();

    static void Fields(engine::FieldList<BackButton>& fields);
};

}  // namespace Result
