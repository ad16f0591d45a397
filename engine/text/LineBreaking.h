#pragma once
// Where Japanese text may wrap, by ICU's strict Japanese line-breaking rules: no line begins
// with a closing bracket, small kana, "ー" or closing punctuation, no line ends with an opening
// bracket, and Latin words and numbers stay whole.

#include <cstddef>
#include <string_view>
#include <vector>

namespace engine {

// UTF-8 byte offsets, ascending, strictly inside the text, where a new line may begin.
// A "\n" is a forced break; callers that split paragraphs first never see one.
// Malformed UTF-8 bytes count as one character each.
std::vector<size_t> BreakOpportunities(std::string_view utf8);

// The opportunities above that also fall between phrases, where a line should wrap: ICU's
// dictionary splits the text into words, and a run of hiragana after a word (its
// inflection, particles and auxiliaries: 含ま|れています, くだ|さい) stays with it, so a line
// never parts 未来 or 結ばれます. A phrase wider than its box falls back to the strict
// opportunities, then to characters.
std::vector<size_t> PhraseBreakOpportunities(std::string_view utf8);

// UTF-8 byte offsets strictly inside the text between user-perceived characters; the last
// resort for a word wider than its box.
std::vector<size_t> CharacterBoundaries(std::string_view utf8);

}  // namespace engine
