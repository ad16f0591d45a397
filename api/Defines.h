#pragma once
// The server's result codes, the user-name error codes of "login/createUser" and the
// communication error's dialog text.

#include <cstdint>
#include <optional>
#include <string_view>

namespace Commons {

class Defines {
  public:
    static constexpr int32_t ResultSuccess = 0;
    static constexpr int32_t ResultDisplay = 1;
    static constexpr int32_t ResultErrorReload = 2;
    static constexpr int32_t ResultVersionError = 3;

    static constexpr int32_t ErrorCodeOverLength = 1;
    static constexpr int32_t ErrorCodeUnusableCharacter = 2;
    static constexpr int32_t ErrorCodeNgWord = 3;
    static constexpr int32_t ErrorCodeEmptyLength = 4;
    static constexpr int32_t ErrorCodeDuplicate = 5;

    // Shown for every failure the player can only retry later.
    static constexpr const char* CommunicationErrorMessage =
        "通信エラー\n時間をあけて再度実行してください。";

    // The dialog text for a rejected user name; none for 0 and for codes we do not know.
    static std::optional<std::string_view> UserNameErrorMessage(int32_t error) {
        switch (error) {
            case ErrorCodeOverLength:
                return "エラー\nユーザー名が長すぎます";
            case ErrorCodeUnusableCharacter:
                return "エラー\nユーザー名に使用できない文字が含まれています";
            // Each refusal says what to change: a word is not a character, and a taken
            // name is not an empty one.
            case ErrorCodeNgWord:
                return "エラー\nユーザー名に使用できない言葉が含まれています";
            case ErrorCodeEmptyLength:
                return "エラー\nユーザー名が入力されていません";
            case ErrorCodeDuplicate:
                return "エラー\nこのユーザー名はすでに使われています";
            default:
                return std::nullopt;
        }
    }
};

}  // namespace Commons
