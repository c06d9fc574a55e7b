#pragma once

#include <QHash>
#include <QString>

namespace dict {

struct UnihanChar;

// How often a character is used: Unihan's kFrequency (Unihan_DictionaryLikeData),
// 1 for the most frequent characters to 5, from a count of Chinese text on
// the internet. The count was made on traditional characters, so most
// simplified characters have no value of their own.
inline const QString frequencyFile = QStringLiteral("Unihan_DictionaryLikeData.txt.bz2");

// Every kFrequency of the file in `folder`, by code point. A missing or
// damaged file, or a value outside 1 to 5, raises dict::Error naming it.
QHash<char32_t, int> readFrequencies(const QString& folder);

// The character's own value, else the most frequent of its traditional
// forms (们 takes that of 們); 0 when neither has one.
int frequencyOf(const UnihanChar& c, const QHash<char32_t, int>& frequencies);

} // namespace dict
