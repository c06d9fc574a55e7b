#include "namechars.h"

#include "error.h"

#include <QDir>
#include <QFile>

namespace dict {

CharMentions readNameChars(const QString& folder)
{
    QFile file(QDir(folder).filePath(nameCharsFile));
    if (!file.exists())
        throw Error(QStringLiteral("%1 is missing").arg(file.fileName()));
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("cannot read %1: %2").arg(file.fileName(), file.errorString()));
    const QString text = QString::fromUtf8(file.readAll());
    if (text.contains(QChar::ReplacementCharacter))
        throw Error(QStringLiteral("%1 is not UTF-8 text").arg(file.fileName()));
    CharMentions out;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const QString line = lines.at(n).section(QLatin1Char('#'), 0, 0);
        for (const char32_t c : line.toUcs4()) {
            if (QChar::isSpace(c))
                continue;
            if (QChar::script(c) != QChar::Script_Han)
                throw Error(QStringLiteral("%1:%2: \"%3\" is not a Chinese character")
                                .arg(nameCharsFile)
                                .arg(n + 1)
                                .arg(QString::fromUcs4(&c, 1)));
            if (!out.contains(c))
                out.insert(c, {nameCharsFile, int(n + 1)});
        }
    }
    return out;
}

} // namespace dict
