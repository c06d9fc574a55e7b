/*
 * Reads a UTF-8 list into its non-blank lines, with comments cut off and blanks trimmed. Each line
 * keeps its 1-based number, so a caller can hand it to badLine, which formats "name:line: what"
 * and throws.
 */
#include "textlist.h"

#include "error.h"

#include <QDir>
#include <QFile>

namespace dict {

QList<ListLine> readListLines(const QString& folder, const QString& name)
{
    QFile file(QDir(folder).filePath(name));
    if (!file.exists())
        throw Error(QStringLiteral("%1 is missing").arg(file.fileName()));
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("cannot read %1: %2").arg(file.fileName(), file.errorString()));
    const QString text = QString::fromUtf8(file.readAll());
    // Qt's UTF-8 decoding puts U+FFFD where bytes are invalid, so any replacement character in the
    // text rejects the whole file.
    if (text.contains(QChar::ReplacementCharacter))
        throw Error(QStringLiteral("%1 is not UTF-8 text").arg(file.fileName()));
    QList<ListLine> lines;
    const QStringList all = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < all.size(); ++i) {
        QString line = all.at(i);
        // Everything from the first "#" on is dropped, so a "#" can never be part of an entry.
        const qsizetype hash = line.indexOf(QLatin1Char('#'));
        if (hash >= 0)
            line.truncate(hash);
        line = line.trimmed();
        if (!line.isEmpty())
            lines.append({int(i + 1), line});
    }
    return lines;
}

void badLine(const QString& name, int line, const QString& what)
{
    throw Error(QStringLiteral("%1:%2: %3").arg(name).arg(line).arg(what));
}

} // namespace dict
