#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Text.h"

namespace Other {

// A text box that shows its next line at each tap, until the last.
class TextController : public engine::Component {
  public:
    std::vector<std::string> scenarios;  // layout
    engine::Ref<engine::Text> uiText;    // layout
    int currentLine = 0;

    void Start() override;
    void Update() override;

    static void Fields(engine::FieldList<TextController>& fields);

  private:
    void ShowNextLine();
};

}  // namespace Other
