#pragma once
// The fortune master data "Csv/mst_fortune": one fortune per line (ending at "\n", "\r\n"
// or "\r"), fields split at every "," with no quoting, at least six fields a line, no header.
// Field 1 is the id, 2 the grade code, 3 the message, 4 to 6 the lucky colour, direction
// and item that the result slip shows. The reference
// server draws from the same file.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Game {

// The master data is missing or malformed; the message says where.
class FortuneDataError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct Fortune {
    int32_t id = 0;
    std::string grade;
    std::string description;
    std::string luckyColor;
    std::string luckyDirection;
    std::string luckyItem;
};

class FortuneMasterData {
  public:
    using Row = std::vector<std::string>;

    static constexpr const char* kResourcePath = "Csv/mst_fortune";
    // Fields every row must have.
    static constexpr size_t size = 6;
    // Rows a draw picks from.
    static constexpr int kDrawableRows = 70;

    // Throws FortuneDataError for a row of fewer than six fields.
    static std::vector<Row> Parse(std::string_view text);
    // Reads the resource; throws FortuneDataError when it is missing or malformed.
    static std::vector<Row> Load();
    // A fortune of the drawable rows, at random; throws as Load does.
    static Fortune Pick();
    // Fortune k (from 0); it carries no points. Throws FortuneDataError when there is no
    // row k or its first field is not an integer.
    static Fortune Take(const std::vector<Row>& rows, int k);
    // The fortune of this id, for the slip of a fortune drawn earlier or by the server;
    // none when no row has it.
    static std::optional<Fortune> Find(const std::vector<Row>& rows, int32_t id);
};

}  // namespace Game
