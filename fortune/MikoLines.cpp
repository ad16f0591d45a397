/*
 * Turns the CSV of her lines into a map from voice name to text and expression. Load fetches the
 * resource and hands it to Parse; Find then answers from the map alone.
 */
#include "fortune/MikoLines.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace Chara {

MikoLines MikoLines::Parse(std::string_view csv) {
    MikoLines table;
    // The search starts at the end of the header, so a text without any line break gives an empty
    // table.
    size_t start = csv.find('\n');
    while (start != std::string_view::npos && start + 1 < csv.size()) {
        const size_t end = csv.find('\n', start + 1);
        std::string_view row = csv.substr(
            start + 1, end == std::string_view::npos ? std::string_view::npos : end - start - 1);
        // Moves on before the continue below, so a skipped row cannot stall the loop.
        start = end;
        if (!row.empty() && row.back() == '\r')
            row.remove_suffix(1);
        const size_t comma = row.find(',');
        if (comma == std::string_view::npos)
            continue;
        std::string_view rest = row.substr(comma + 1);
        MikoLine line;
        // The second comma ends the text, so a text cannot hold a comma itself.
        const size_t second = rest.find(',');
        if (second != std::string_view::npos) {
            line.expression = std::string(rest.substr(second + 1));
            rest = rest.substr(0, second);
        }
        for (size_t at = 0; at < rest.size(); ++at) {
            const bool escape = rest.substr(at, 2) == "\\n";
            line.text += escape ? '\n' : rest[at];
            at += escape ? 1 : 0;
        }
        // A voice listed twice keeps its last row.
        table.lines_[std::string(row.substr(0, comma))] = std::move(line);
    }
    return table;
}

MikoLines MikoLines::Load() {
    try {
        return Parse(engine::Resources::LoadText(kResourcePath));
    } catch (const std::runtime_error& e) {
        engine::Log::Error(std::string("the maiden has no lines: ") + e.what());
        return {};
    }
}

const MikoLine* MikoLines::Find(const std::string& voice) const {
    auto found = lines_.find(voice);
    return found == lines_.end() ? nullptr : &found->second;
}

}  // namespace Chara
