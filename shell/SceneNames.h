/*
 * Gives each scene name one shared constant, so code that loads or stores a scene need not repeat
 * the text. The constants are plain character pointers: == between two of them compares addresses,
 * so compare through std::string or std::string_view.
 */
#pragma once
// The game's scenes, by the names their layouts are stored under.

namespace SceneNames {
inline constexpr const char* LoginScene = "LoginScene";
inline constexpr const char* GameScene = "GameScene";
inline constexpr const char* NewGameScene = "NewGameScene";
inline constexpr const char* JumpGameScene = "JumpGameScene";
inline constexpr const char* OmikujiScene = "OmikujiScene";
inline constexpr const char* ResultScene = "ResultScene";
inline constexpr const char* OmikujiListScene = "OmikujiListScene";
inline constexpr const char* SettingScene = "SettingScene";
inline constexpr const char* TermsScene = "TermsScene";
inline constexpr const char* PrivacyPolicyScene = "PrivacyPolicyScene";
inline constexpr const char* MoveScene = "MoveScene";
inline constexpr const char* Scene1 = "Scene1";
}  // namespace SceneNames
