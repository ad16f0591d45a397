/*
 * Turns the fortune text into rows of strings, and single rows into Fortune values. Load fetches
 * the text and hands it to Parse, which checks only the number of fields. Ids stay text until Take
 * or Find reads them, so a bad id does not stop the file from loading.
 */
#include "fortune/FortuneMasterData.h"

#include <charconv>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"

namespace Game {
namespace {

std::vector<std::string> SplitFields(std::string_view line) {
    std::vector<std::string> fields;
    size_t start = 0;
    while (true) {
        size_t comma = line.find(',', start);
        // After the last comma the count is huge and substr cuts it to the rest of the line.
        // "a,,b" gives three fields, the middle one empty; an empty line gives one empty field.
        fields.emplace_back(line.substr(start, comma - start));
        if (comma == std::string_view::npos)
            return fields;
        start = comma + 1;
    }
}

// A decimal 32-bit integer, with an optional sign and surrounding blanks, and nothing else.
bool ParseId(std::string_view text, int32_t& out) {
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    // from_chars accepts a minus but no plus, so one plus is dropped here. "+-5" keeps its plus
    // and is rejected.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-')
        text.remove_prefix(1);
    const char* end = text.data() + text.size();
    auto [at, error] = std::from_chars(text.data(), end, out);
    // Reaching the end rules out "12x"; a number too big for 32 bits sets the error.
    return error == std::errc() && at == end && !text.empty();
}

}  // namespace

std::vector<FortuneMasterData::Row> FortuneMasterData::Parse(std::string_view text) {
    std::vector<Row> rows;
    size_t start = 0;
    // A final line break leaves start at the text's size, so it adds no row. A blank line between
    // rows has one field and throws.
    while (start < text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        std::string_view line = text.substr(start, end - start);
        Row fields = SplitFields(line);
        // `size` is the class constant 6, not the length of this row.
        if (fields.size() < size) {
            throw FortuneDataError(
                std::string(kResourcePath) + ": row " + std::to_string(rows.size()) + " has " +
                std::to_string(fields.size()) + " fields, needs " + std::to_string(size));
        }
        std::string logged;
        for (size_t i = 0; i < size; ++i)
            logged += (i ? "," : "") + fields[i];
        engine::Log::Info(logged);
        rows.push_back(std::move(fields));
        if (end == std::string_view::npos)
            break;
        // "\r\n" must be skipped as one break, or the gap between its two characters would count
        // as a blank line and throw.
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return rows;
}

std::vector<FortuneMasterData::Row> FortuneMasterData::Load() {
    std::string text;
    try {
        text = engine::Resources::LoadText(kResourcePath);
    } catch (const std::runtime_error& e) {
        throw FortuneDataError(e.what());
    }
    return Parse(text);
}

Fortune FortuneMasterData::Take(const std::vector<Row>& rows, int k) {
    if (k < 0 || static_cast<size_t>(k) >= rows.size()) {
        throw FortuneDataError(std::string(kResourcePath) + ": no row " + std::to_string(k) +
                               " (it has " + std::to_string(rows.size()) + ")");
    }
    // The fields below are read unchecked, relying on Parse having refused rows of fewer than six.
    const Row& row = rows[static_cast<size_t>(k)];
    Fortune fortune;
    if (!ParseId(row[0], fortune.id)) {
        throw FortuneDataError(std::string(kResourcePath) + ": row " + std::to_string(k) +
                               " has the id '" + row[0] + "', not an integer");
    }
    fortune.grade = row[1];
    fortune.description = row[2];
    fortune.luckyColor = row[3];
    fortune.luckyDirection = row[4];
    fortune.luckyItem = row[5];
    return fortune;
}

std::optional<Fortune> FortuneMasterData::Find(const std::vector<Row>& rows, int32_t id) {
    for (const Row& row : rows) {
        int32_t rowId = 0;
        // A row with an unreadable id is passed over instead of throwing, and the first of
        // duplicate ids wins. The pointer difference is the row's index.
        if (ParseId(row[0], rowId) && rowId == id)
            return Take(rows, static_cast<int>(&row - rows.data()));
    }
    return std::nullopt;
}

Fortune FortuneMasterData::Pick() {
    // The index is drawn before the file is read; Take checks it against the rows loaded.
    const int k = engine::Random::Range(0, kDrawableRows);
    return Take(Load(), k);
}

}  // namespace Game
