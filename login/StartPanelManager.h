#pragma once

#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shell/SingletonComponent.h"

namespace Manager {

// The five-picture guide to how prizes work, paged forward and back. With `pageTitles`
// (layout) each picture has its own title, and `PageText` shows where the player is ("2/5").
class StartPanelManager : public SingletonComponent<StartPanelManager> {
  public:
    engine::Ref<engine::Button> NextButton;
    engine::Ref<engine::Button> ReturnButton;
    engine::Ref<engine::Text> Term;
    bool closeFlg = false;
    int _screenShotNum = 0;
    std::vector<std::string> text_array{"応募から当選までの流れ", "当選後の流れ"};
    int page = 0;
    engine::Ref<engine::Image> image_component;
    std::vector<engine::SpriteRef> ScreenShotList;
    std::vector<std::string> pageTitles;
    engine::Ref<engine::Text> PageText;

    void Start() override;
    void Image(bool flg);
    void Switch();
    static void Fields(engine::FieldList<StartPanelManager>& fields);

  private:
    void ShowPicture();
};

}  // namespace Manager
