/*
 * Gathers the Chinese characters of name-chars.txt, skipping whitespace, each mapped to the file
 * and line where it first appears; any other character goes to badLine with its file and line.
 */
#include "namechars.h"

#include "textlist.h"

namespace dict {

CharMentions readNameChars(const QString& folder)
{
    CharMentions out;
    for (const ListLine& line : readListLines(folder, nameCharsFile)) {
        for (const char32_t c : line.text.toUcs4()) {
            if (QChar::isSpace(c))
                continue;
            if (QChar::script(c) != QChar::Script_Han)
                badLine(nameCharsFile, line.number,
                        QStringLiteral("\"%1\" is not a Chinese character").arg(QString::fromUcs4(&c, 1)));
            // A repeated character keeps its first mention.
            if (!out.contains(c))
                out.insert(c, {nameCharsFile, line.number});
        }
    }
    return out;
}

} // namespace dict
