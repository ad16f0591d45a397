#pragma once

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Text.h"
#include "fortune/MikoLines.h"
#include "shell/SingletonComponent.h"

namespace Manager {

// The shrine maiden's speech balloon: while one of her voice lines plays, its words show
// beside her. Lines come from "Csv/miko_lines".
class FukidashiManager : public SingletonComponent<FukidashiManager> {
  public:
    // Short voices stay on screen long enough to read.
    static constexpr float kMinimumSeconds = 2.5f;

    float speed = 1;                          // layout: above 1, short lines leave sooner
    engine::Ref<engine::GameObject> Balloon;  // layout
    engine::Ref<engine::Text> BalloonText;    // layout

    void Start() override;
    void Update() override;
    // Kept for an on-screen log nobody wired up: the text is dropped.
    void Log(const std::string& text);

    // The words of a voice, empty when it has none.
    std::string LineOf(const std::string& voice) const;

    static void Fields(engine::FieldList<FukidashiManager>& fields);

  private:
    void Show(const std::string& voice);
    void Hide();

    Chara::MikoLines lines_;
    std::string shown_;  // voice whose words are up
    float elapsed_ = 0;
};

}  // namespace Manager
