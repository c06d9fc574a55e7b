#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace dict {

// What the builder takes from Unihan for one character of the General
// Standard Chinese Characters table of 2013.
struct UnihanChar {
    char32_t code = 0;
    QStringList readings;   // kTGHZ2013, in the table's order
    QStringList mandarin;   // kMandarin: the customary reading first
    int tableNumber = 0;    // kTGH "2013:NNNN": the character's place in the table
    int strokes = 0;        // kTotalStrokes, its first (mainland) value
    QString radical;        // kRSUnicode, first value, radical part: "57", "167'"
    QString definition;     // kDefinition, or that of its traditional form
    QList<char32_t> traditional;   // kTraditionalVariant: its traditional forms
};

struct UnihanData {
    std::vector<UnihanChar> chars;              // in table order
    QHash<QString, QString> radicalCharacters;  // "167'" -> "钅" (CJKRadicals.txt)
};

// The Unihan files the builder reads, all in one folder.
inline const QStringList unihanFiles{
    QStringLiteral("Unihan_Readings.txt.bz2"),
    QStringLiteral("Unihan_OtherMappings.txt.bz2"),
    QStringLiteral("Unihan_IRGSources.txt.bz2"),
    QStringLiteral("Unihan_Variants.txt.bz2"),
    QStringLiteral("CJKRadicals.txt"),
    QStringLiteral("Unihan_DictionaryLikeData.txt.bz2"),
};

// Reads the characters of the 2013 table with everything the dictionary
// needs. A missing or damaged file, a malformed line, or a character of the
// table without a stroke count, radical or table number raises dict::Error.
UnihanData readUnihan(const QString& folder);

// "U+4E00": a code point as Unihan writes it (four to six hex digits);
// false for anything else.
bool parseCodePoint(QByteArrayView text, char32_t* code);

// Calls `take` for every entry "U+XXXX<TAB>field<TAB>value" of a
// decompressed Unihan file; comments and blank lines are skipped, any other
// line raises dict::Error naming `fileName` and the line number.
using UnihanEntry = std::function<void(char32_t code, QByteArrayView field, QByteArrayView value)>;
void forEachUnihanEntry(const QByteArray& text, const QString& fileName, const UnihanEntry& take);

} // namespace dict
