/*
 * Splits UTF-16 text into the characters a user sees, keeping a surrogate pair whole, and
 * measures, trims and shortens text on that basis. Each function that walks text steps forward by
 * what characterSize returns.
 */
#include "characters.h"

namespace text {

int characterSize(const QString& s, qsizetype at)
{
    if (at < 0 || at >= s.size())
        return 0;
    // A high surrogate as the last unit, or one followed by anything but a low surrogate, counts
    // as 1.
    return s.at(at).isHighSurrogate() && at + 1 < s.size() && s.at(at + 1).isLowSurrogate() ? 2 : 1;
}

QStringList characters(const QString& s)
{
    QStringList out;
    for (qsizetype i = 0; i < s.size();) {
        const int n = characterSize(s, i);
        out << s.mid(i, n);
        i += n;
    }
    return out;
}

QString characterAt(const QString& s, qsizetype at) { return s.mid(at, characterSize(s, at)); }

QString firstCharacter(const QString& s) { return characterAt(s, 0); }

QString lastCharacter(const QString& s)
{
    QString last;
    for (qsizetype i = 0; i < s.size();) {
        const int n = characterSize(s, i);
        if (i + n == s.size())
            last = s.mid(i, n);
        i += n;
    }
    return last;
}

int gbkByteLength(const QString& s)
{
    int bytes = 0;
    for (qsizetype i = 0; i < s.size();) {
        // A pair's high surrogate is above 0x80, so a pair adds 2 bytes, the same as any other
        // non-ASCII character.
        bytes += s.at(i).unicode() < 0x80 ? 1 : 2;
        i += characterSize(s, i);
    }
    return bytes;
}

QString trimBlanks(const QString& s)
{
    qsizetype begin = 0;
    qsizetype end = s.size();
    while (begin < end && s.at(begin).unicode() <= 0x20)
        ++begin;
    while (end > begin && s.at(end - 1).unicode() <= 0x20)
        --end;
    return s.mid(begin, end - begin);
}

QString shortened(const QString& value, int maxCharacters)
{
    if (value.size() <= maxCharacters)
        return value;
    // Cut at a character boundary, not inside a surrogate pair.
    qsizetype cut = 0;
    // Here maxCharacters counts UTF-16 units. For example, with a limit of 80 and a pair at units
    // 79–80, the cut stops at 79. The suffix reports the full length in units.
    while (cut < value.size() && cut + characterSize(value, cut) <= maxCharacters)
        cut += characterSize(value, cut);
    return value.left(cut) + QStringLiteral("…（共 %1 个字符）").arg(value.size());
}

} // namespace text
