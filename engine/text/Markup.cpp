/*
 * Turns marked-up text into runs of one colour each, in three passes. Tokenize cuts the text into
 * plain pieces and tags, MatchTags marks the tags that have a partner, and ParseMarkup walks the
 * tokens with a stack of colours, writing unmatched tags out as text. Tokens are views into the
 * caller's string, while the runs own their copies.
 */
#include "engine/text/Markup.h"

namespace engine {
namespace {

constexpr std::string_view kOpenPrefix = "<color=";
constexpr std::string_view kClose = "</color>";

struct Token {
    enum class Kind { Text, Open, Close } kind;
    std::string_view source;  // the token as written, shown when a tag stays unmatched
    TextColor color;          // Open only
    bool matched = false;
};

std::vector<Token> Tokenize(std::string_view text) {
    std::vector<Token> tokens;
    size_t textStart = 0;
    auto flushText = [&](size_t end) {
        if (end > textStart) {
            tokens.push_back({Token::Kind::Text, text.substr(textStart, end - textStart), {}});
        }
    };
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '<') {
            continue;
        }
        std::string_view rest = text.substr(i);
        if (rest.starts_with(kClose)) {
            flushText(i);
            tokens.push_back({Token::Kind::Close, rest.substr(0, kClose.size()), {}});
            // One less than the tag's length, because the loop's ++i adds the last step.
            i += kClose.size() - 1;
            textStart = i + 1;
        } else if (rest.starts_with(kOpenPrefix)) {
            size_t end = rest.find('>');
            if (end == std::string_view::npos) {
                continue;
            }
            // Offsets count from the '<': for the colour red, '>' is at 10 and the name is the
            // three bytes from 7.
            auto color = ParseColor(rest.substr(kOpenPrefix.size(), end - kOpenPrefix.size()));
            if (!color) {
                // textStart has not moved, so the bad tag becomes part of the plain text around
                // it.
                continue;
            }
            flushText(i);
            tokens.push_back({Token::Kind::Open, rest.substr(0, end + 1), *color});
            i += end;
            textStart = i + 1;
        }
    }
    flushText(text.size());
    return tokens;
}

// Pairs each closing tag with the nearest open one before it; the rest stay literal.
void MatchTags(std::vector<Token>& tokens) {
    // Indexes of opening tags still without a partner. If red and then blue are opened and one
    // closing tag follows, it pairs with blue and the red tag stays literal.
    std::vector<size_t> open;
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].kind == Token::Kind::Open) {
            open.push_back(i);
        } else if (tokens[i].kind == Token::Kind::Close && !open.empty()) {
            tokens[open.back()].matched = true;
            tokens[i].matched = true;
            open.pop_back();
        }
    }
}

}  // namespace

std::vector<TextRun> ParseMarkup(std::string_view text, TextColor baseColor) {
    std::vector<Token> tokens = Tokenize(text);
    MatchTags(tokens);

    std::vector<TextRun> runs;
    // The base colour stays at the bottom: matched tags nest, so each pop removes a colour that an
    // earlier token pushed.
    std::vector<TextColor> colors{baseColor};
    auto append = [&](std::string_view piece) {
        // Text in an unchanged colour joins the last run: a, an empty red pair and b give the
        // single run "ab".
        if (runs.empty() || runs.back().color != colors.back()) {
            runs.push_back({std::string(), colors.back()});
        }
        runs.back().text += piece;
    };
    for (const Token& token : tokens) {
        if (token.kind == Token::Kind::Text || !token.matched) {
            append(token.source);
        } else if (token.kind == Token::Kind::Open) {
            colors.push_back(token.color);
        } else {
            colors.pop_back();
        }
    }
    return runs;
}

}  // namespace engine
