#pragma once

#include <QChar>
#include <QString>

// Code points as the builder's files and messages name them.
namespace dict {

// A code point as text: "张", for messages and keys.
inline QString show(char32_t c) { return QString::fromUcs4(&c, 1); }

// Whether a code point is a Chinese character (Unicode's script Han).
inline bool isHan(char32_t c) { return QChar::script(c) == QChar::Script_Han; }

} // namespace dict
