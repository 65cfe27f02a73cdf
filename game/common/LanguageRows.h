#pragma once

#include <array>
#include <cstddef>
#include <string_view>

// A table of one kind of the game's words, a row a language, English first:
// the lookups the parent's and the child's words share.
template <class Words>
struct LanguageRow {
    const char* language;
    Words words;
};

template <class Words, std::size_t N>
const LanguageRow<Words>* findLanguageRow(const std::array<LanguageRow<Words>, N>& rows, std::string_view code) {
    for (const LanguageRow<Words>& row : rows)
        if (code == row.language) return &row;
    return nullptr;
}

// The row of the language, or English's for a language the table lacks.
template <class Words, std::size_t N>
const Words& wordsOf(const std::array<LanguageRow<Words>, N>& rows, std::string_view code) {
    const LanguageRow<Words>* row = findLanguageRow(rows, code);
    return row ? row->words : rows.front().words;
}
