#pragma once

#include "analysis/score.h"
#include "lists.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

namespace dict {

inline const QString namePairsFile = QStringLiteral("name-pairs.txt");
inline const QString negationsFile = QStringLiteral("negations.txt");
inline const QString lastCharsFile = QStringLiteral("last-chars.txt");
inline const QString firstCharsFile = QStringLiteral("first-chars.txt");

// Reads name-pairs.txt from `folder`: the given names the score holds down
// for what their characters say together. "[字面]" (or 品牌, 笑话, 名人)
// starts a kind; then entries separated by blanks, each a given name of
// one or two characters, or a full name "潘·婷" (surname, a middle dot,
// given name), optionally followed by "：" and a note without blanks
// (杨花：水性杨花). A character outside `table`, an entry of another
// shape, an unknown kind, or an entry listed twice raises dict::Error
// naming file and line.
QList<analysis::HeldPair> readNamePairs(const QString& folder, const QSet<char32_t>& table);

// Reads negations.txt: characters whose neighbour in a line of poetry is
// read in a negative context (人而无仪), besides the characters unfit for
// names. Raises dict::Error as the other lists do.
QSet<char32_t> readNegations(const QString& folder, const QSet<char32_t>& table);

// The word list's two-character words whose characters are both in
// `keep` (the dictionary's name characters): word -> count and part of
// speech. The list is jieba's dict.txt: "word count tag" a line. A missing
// file raises dict::Error naming the Debian package that ships it; a
// malformed line, one naming its file and line.
QHash<QString, analysis::KnownWord> readWordList(const QString& path, const QSet<char32_t>& keep);

} // namespace dict
