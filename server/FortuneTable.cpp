/*
 * Loads the drawable fortunes from a comma-separated file and picks one at random. Load cuts the
 * text into lines and fields, gives each row its points by grade and throws on the first bad row
 * or when rows are missing. A table it returns therefore holds exactly kDrawable entries, which
 * Draw picks from.
 */
#include "server/FortuneTable.h"

#include <charconv>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string_view>

#include "server/Secrets.h"

namespace shrine_server {

namespace {

// Ends a line at "\r\n", "\n" or a lone "\r". An empty line is kept as an empty string, so row
// numbers still match the file, and a last line without an ending is added too.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
            lines.push_back(std::move(line));
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.empty()) {
        lines.push_back(std::move(line));
    }
    return lines;
}

std::vector<std::string> SplitFields(const std::string& line) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        const size_t comma = line.find(',', start);
        // Without a further comma the count is larger than what is left, and substr stops at the
        // end of the line. Quotes have no special meaning, and "1,,x" gives three fields, the
        // middle one empty.
        fields.push_back(line.substr(start, comma - start));
        if (comma == std::string::npos) {
            return fields;
        }
        start = comma + 1;
    }
}

}  // namespace

int FortuneTable::PointsOf(const std::string& grade) {
    static const std::pair<std::string_view, int> kPoints[] = {
        {"DAIKICHI", 10}, {"KICHI", 7}, {"CHUKICHI", 5}, {"SHOKICHI", 4},
        {"SUEKICHI", 3},  {"KYOU", 2},  {"DAIKYOU", 1},
    };
    for (const auto& [code, points] : kPoints) {
        if (grade == code) {
            return points;
        }
    }
    // Load takes 0 to mean an unknown grade, so no grade in the table may be worth 0.
    return 0;
}

FortuneTable FortuneTable::Load(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw std::runtime_error("fortune data " + path.string() + " cannot be read");
    }
    std::stringstream text;
    text << file.rdbuf();
    FortuneTable table;
    const auto lines = SplitLines(text.str());
    // Rows past kDrawable are not looked at, so a malformed one there does not stop the load.
    for (size_t row = 0; row < lines.size() && row < kDrawable; ++row) {
        const auto where = path.string() + ":" + std::to_string(row + 1) + ": ";
        const auto fields = SplitFields(lines[row]);
        if (fields.size() < 6) {
            throw std::runtime_error(where + "a fortune needs six fields");
        }
        Fortune fortune;
        const auto& id = fields[0];
        auto [end, error] = std::from_chars(id.data(), id.data() + id.size(), fortune.id);
        // The end test refuses trailing characters, as in "12a"; an empty id already sets error.
        if (error != std::errc() || end != id.data() + id.size()) {
            throw std::runtime_error(where + "the id is not a number");
        }
        fortune.grade = fields[1];
        fortune.description = fields[2];
        fortune.points = PointsOf(fortune.grade);
        if (fortune.points == 0) {
            throw std::runtime_error(where + "unknown grade " + fortune.grade);
        }
        table.fortunes_.push_back(std::move(fortune));
    }
    if (table.fortunes_.size() < kDrawable) {
        throw std::runtime_error("fortune data " + path.string() + " has " +
                                 std::to_string(table.fortunes_.size()) + " fortunes, needs " +
                                 std::to_string(kDrawable));
    }
    return table;
}

const Fortune& FortuneTable::Draw() const {
    // The reference points into the table, so it is valid only as long as the table is.
    return fortunes_[Secrets::Uniform(fortunes_.size())];
}

}  // namespace shrine_server
