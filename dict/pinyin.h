#pragma once

#include <QString>

namespace dict {

// Helpers for one pinyin syllable as Unihan writes it: lower case, the tone
// as a mark over the vowel ("zhāng", "lǜ", "ńg", "ê̄"), no mark for the
// neutral tone.
namespace pinyin {

// 1 to 4 for a marked tone, 0 for the neutral tone.
int tone(const QString& syllable);

// The syllable without tone, ASCII lower case, ü written v ("lǜ" -> "lv",
// "ê̄" -> "e"). Empty when the syllable holds a letter outside pinyin's.
QString plain(const QString& syllable);

// The initial of a toneless syllable: "zh", "ch", "sh" or one consonant
// letter, y and w included; empty when it starts with a vowel ("an", "e")
// or is a syllabic nasal ("ng", "m").
QString initial(const QString& plainSyllable);

} // namespace pinyin
} // namespace dict
