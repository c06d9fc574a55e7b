#pragma once

#include <QString>
#include <QStringList>

// Characters as the user sees them. A character outside the basic plane
// (𫖮, 𠀀, an emoji) is two UTF-16 units, a surrogate pair, and is always
// taken whole: half of one is a broken character in a table or a URL.
namespace text {

// The number of UTF-16 units of the character that starts at `at`: 2 for a
// surrogate pair, 1 for anything else (a lone surrogate included), 0 at or
// past the end. Every function below splits text with this one.
int characterSize(const QString& s, qsizetype at);

// The characters of a text, in order.
QStringList characters(const QString& s);
// The character that starts at `at`, or an empty text past the end.
QString characterAt(const QString& s, qsizetype at);
QString firstCharacter(const QString& s);
QString lastCharacter(const QString& s);

// Length of a text in the bytes of the GBK code page, as the program counts
// it: an ASCII character 1, any other character 2.
int gbkByteLength(const QString& s);

// Removes the characters with codes up to 32 (the blank and the control
// characters) from both ends; inner blanks and the full-width blank stay.
QString trimBlanks(const QString& s);

// A value for a message: at most `maxCharacters` characters, a cut one
// ending in "…" and saying how long it was, so that a value of a million
// characters never makes a message box that cannot be read or closed.
QString shortened(const QString& value, int maxCharacters = 80);

} // namespace text
