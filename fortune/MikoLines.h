#pragma once
// The shrine maiden's lines, "Csv/miko_lines": after a header, one "voice,text,expression"
// row each; "\n" in a text is a line break. The expression (smile, surprise, shy, sad, or
// empty for her plain face) is the face she makes while she says it.

#include <map>
#include <string>
#include <string_view>

namespace Chara {

struct MikoLine {
    std::string text;
    std::string expression;
};

class MikoLines {
  public:
    static constexpr const char* kResourcePath = "Csv/miko_lines";

    static MikoLines Parse(std::string_view csv);
    // Reads the resource; a missing one is logged and gives no lines.
    static MikoLines Load();

    // Her line for a voice, or none: the sound is not one of her voices.
    const MikoLine* Find(const std::string& voice) const;

  private:
    std::map<std::string, MikoLine, std::less<>> lines_;
};

}  // namespace Chara
