/*
 * Pages through a set of pictures and closes the panel from the last one. Start loads the pictures
 * and binds both buttons to Image, which moves `page`, works out `closeFlg` and the forward label,
 * and lets ShowPicture redraw. `closeFlg` is thus decided by one step and acted on by the next
 * forward tap.
 */
#include "login/StartPanelManager.h"

#include <stdexcept>

#include "engine/core/LayoutFields.h"
#include "login/PanelLabels.h"
#include "shell/DialogManager.h"

namespace Manager {

void StartPanelManager::Start() {
    PanelLabels::BindPageButtons(*this, *NextButton, *ReturnButton,
                                 [this](bool forward) { Image(forward); });
    engine::GameObject* picture = gameObject().FindChild("Image2/Image");
    // A missing child and a child without an image both give null and share the error below.
    image_component = picture ? picture->GetComponent<engine::Image>() : nullptr;
    if (!image_component) {
        throw std::runtime_error("start panel '" + gameObject().Path() +
                                 "' has no image at Image2/Image");
    }
    ScreenShotList = engine::SpriteRef::LoadAll("Image/ScreenShot");
    // Index of the last picture: five pictures give 4. With none it is -1, which `page` never
    // equals, so the label never turns to close.
    _screenShotNum = static_cast<int>(ScreenShotList.size()) - 1;
    // Stands as the title only while `pageTitles` has no entry for the page; ShowPicture
    // overwrites it otherwise.
    Term->text = text_array[0];
    ShowPicture();
}

void StartPanelManager::Image(bool flg) {
    if (flg) {
        if (closeFlg) {
            if (auto* dialogs = DialogManager::Instance())
                dialogs->StartPanelSwitch();
        }
        // `page` runs from 0 to 4: a forward step from 3 reaches 4, and at 4 nothing moves.
        if (page > 3)
            return;
        page += 1;
    } else {
        if (page <= 0)
            return;
        page -= 1;
    }
    // Only the last picture's forward button closes, however the player got there: a step
    // back from it reads 進む again.
    closeFlg = page == _screenShotNum;
    PanelLabels::SetLabel(*NextButton, closeFlg ? PanelLabels::kClose : PanelLabels::kForward);
    ShowPicture();
}

void StartPanelManager::ShowPicture() {
    // Greys the back button on the first page, where Image would ignore it anyway.
    ReturnButton->interactable = page > 0;
    // Fewer pictures than pages: keep the last one rather than show nothing.
    if (page < static_cast<int>(ScreenShotList.size()))
        image_component->sprite = ScreenShotList[page];
    if (page < static_cast<int>(pageTitles.size()))
        Term->text = pageTitles[page];
    if (PageText)
        PageText->text = std::to_string(page + 1) + "/" + std::to_string(ScreenShotList.size());
}

void StartPanelManager::Switch() {
    gameObject().SetActive(!gameObject().ActiveSelf());
}

void StartPanelManager::Fields(engine::FieldList<StartPanelManager>& fields) {
    fields.Add("NextButton", &StartPanelManager::NextButton)
        .Add("ReturnButton", &StartPanelManager::ReturnButton)
        .Add("Term", &StartPanelManager::Term)
        .Add("pageTitles", &StartPanelManager::pageTitles)
        .Add("PageText", &StartPanelManager::PageText)
        .Method("Switch", &StartPanelManager::Switch);
}

}  // namespace Manager
