#pragma once

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Task.h"
#include "shell/SingletonComponent.h"

namespace Other {

// The busy indicator of server calls: a full-screen touch blocker and the platform spinner.
class ActivityIndicator : public SingletonComponent<ActivityIndicator> {
  public:
    engine::Ref<engine::GameObject> ActivityIndicatorBan;
    int _androidStyle = 0;

    void Awake() override;
    void Show();
    void Hide();
    // Show and Hide on the instance, if there is one; server calls bracket themselves
    // with these.
    static void ShowIfPresent();
    static void HideIfPresent();
    static void Fields(engine::FieldList<ActivityIndicator>& fields);

  private:
    engine::Task<void> StartSpinner();
};

}  // namespace Other
