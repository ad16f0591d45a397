#pragma once

#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "shell/SingletonComponent.h"

namespace Other {

// The three-page information menu: forward, back, and a close button that appears once
// the last page has been reached.
class InfoMenu : public SingletonComponent<InfoMenu> {
  public:
    // layout: the page texts
    std::vector<std::string> hoge{"ほげのひとが", "もげして", "あげする"};
    int currenthoge = 0;
    engine::Ref<engine::GameObject> InfoMenuText;
    engine::Ref<engine::GameObject> CloseButton;

    void Start() override;
    void Next();
    void Prev();
    std::string Current() const;
    void ViewExec();

    static void Fields(engine::FieldList<InfoMenu>& fields);

  private:
    static constexpr int kLastPage = 2;
};

}  // namespace Other
