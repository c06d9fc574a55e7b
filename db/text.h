#pragma once

#include <QString>

namespace db {

// Removes the characters with codes up to 32 (the blank and the control
// characters) from both ends; inner blanks and the full-width blank stay.
inline QString trimBlanks(const QString& s)
{
    qsizetype begin = 0;
    qsizetype end = s.size();
    while (begin < end && s.at(begin).unicode() <= 0x20)
        ++begin;
    while (end > begin && s.at(end - 1).unicode() <= 0x20)
        --end;
    return s.mid(begin, end - begin);
}

// Length of a text in the bytes of the GBK code page: an ASCII character
// counts 1, any other character 2.
inline int gbkByteLength(const QString& s)
{
    int n = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c.isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate())
            ++i;
        n += c.unicode() < 0x80 ? 1 : 2;
    }
    return n;
}

} // namespace db
