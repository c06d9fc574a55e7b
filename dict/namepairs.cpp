/*
 * Reads three inputs for the name score: held name pairs grouped under kind lines, the negation
 * characters, and the two-character words of jieba's word list. The two curated lists go through
 * readListLines and report faults through badLine. The word list is read directly and throws
 * dict::Error itself. Each input is checked against a set the caller supplies: the table for the
 * curated lists, the name characters for the word list.
 */
#include "namepairs.h"

#include "characters.h"
#include "error.h"
#include "textlist.h"

#include <QFile>
#include <QFileInfo>

namespace dict {

QList<analysis::HeldPair> readNamePairs(const QString& folder, const QSet<char32_t>& table)
{
    static const QStringList kinds{QStringLiteral("字面"), QStringLiteral("品牌"), QStringLiteral("笑话"),
                                   QStringLiteral("名人")};
    QList<analysis::HeldPair> out;
    QHash<QString, int> seen;
    QString kind;
    for (const ListLine& l : readListLines(folder, namePairsFile)) {
        const auto bad = [&](const QString& what) { badLine(namePairsFile, l.number, what); };
        if (l.text.startsWith(QLatin1Char('['))) {
            // A kind line loses its first and last character before the test, so "[字面]" gives 字面,
            // while "[字面" gives 字 and fails because it does not end with ']'.
            kind = l.text.mid(1, l.text.size() - 2).trimmed();
            if (!l.text.endsWith(QLatin1Char(']')) || !kinds.contains(kind))
                bad(QStringLiteral("a kind is one of [字面] [品牌] [笑话] [名人]"));
            continue;
        }
        // kind carries over from line to line, so every entry line belongs to the last kind line
        // above it.
        if (kind.isEmpty())
            bad(QStringLiteral("entries must follow a kind line such as [字面]"));
        // Entries split on ASCII spaces only, so the note after the full-width colon cannot hold a
        // space.
        for (const QString& entry : l.text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const qsizetype colon = entry.indexOf(QStringLiteral("："));
            const QString name = colon < 0 ? entry : entry.left(colon);
            analysis::HeldPair p;
            p.kind = kind;
            p.note = colon < 0 ? QString() : entry.mid(colon + 1);
            const qsizetype dot = name.indexOf(QStringLiteral("·"));
            p.surname = dot < 0 ? QString() : name.left(dot);
            p.given = dot < 0 ? name : name.mid(dot + 1);
            const qsizetype surnameLength = p.surname.toUcs4().size(), givenLength = p.given.toUcs4().size();
            // "杨花" passes as two characters without a dot, and "潘·婷" as a surname and a given name
            // of one or two characters each. "婷" alone fails because it has one character and no
            // surname, "·婷" because its surname is empty, and "诸葛·" because its given name is
            // empty.
            if (givenLength < 1 || givenLength > 2 || surnameLength > 2 || (dot >= 0 && surnameLength == 0)
                || (dot < 0 && givenLength != 2))
                bad(QStringLiteral("\"%1\" is neither a given name of two characters nor a full name such as 潘·婷")
                        .arg(entry));
            for (const char32_t c : (p.surname + p.given).toUcs4()) {
                if (!table.contains(c))
                    bad(QStringLiteral("in \"%1\" %2 is not one of the characters of the 2013 table").arg(entry, show(c)));
            }
            // The bar keeps "潘·婷" (key 潘|婷) apart from a bare "潘婷" (key |潘婷), and seen keeps the
            // first line for the duplicate message.
            const QString key = p.surname + QLatin1Char('|') + p.given;
            if (seen.contains(key))
                bad(QStringLiteral("%1 is listed twice (also at line %2)").arg(name).arg(seen.value(key)));
            seen.insert(key, l.number);
            out << p;
        }
    }
    return out;
}


QSet<char32_t> readNegations(const QString& folder, const QSet<char32_t>& table)
{
    QSet<char32_t> out;
    for (const ListLine& l : readListLines(folder, negationsFile)) {
        for (const char32_t c : l.text.toUcs4()) {
            if (QChar::isSpace(c))
                continue;
            if (!table.contains(c))
                badLine(negationsFile, l.number,
                        QStringLiteral("%1 is not one of the characters of the 2013 table").arg(show(c)));
            out.insert(c);
        }
    }
    return out;
}

QHash<QString, analysis::KnownWord> readWordList(const QString& path, const QSet<char32_t>& keep)
{
    QFile file(path);
    // Existence is tested before opening, so a missing file gets the message that names the
    // package shipping it.
    if (!QFileInfo::exists(path))
        throw Error(QStringLiteral("%1 is missing: the word list comes with the Debian package python3-jieba, "
                                   "which scripts/install-deps installs")
                        .arg(path));
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    QHash<QString, analysis::KnownWord> out;
    int number = 0;
    while (!file.atEnd()) {
        const QByteArray raw = file.readLine();
        ++number;
        // Bytes that are not UTF-8 decode to replacement characters, which the check below rejects
        // as a malformed line.
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty())
            continue;
        const QStringList f = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        bool ok = false;
        const int count = f.value(1).toInt(&ok);
        // With a single field, f.value(1) is empty, so toInt fails and the line is rejected. A
        // word and a count are enough, because the tag is optional.
        if (f.size() < 2 || !ok || count < 0 || line.contains(QChar::ReplacementCharacter))
            throw Error(QStringLiteral("%1:%2: not a line of the word list (word, count, part of speech)").arg(path).arg(number));
        const QList<uint> chars = f.at(0).toUcs4();
        // Words of another length, or with a character outside keep, are skipped silently.
        if (chars.size() != 2 || !keep.contains(chars.at(0)) || !keep.contains(chars.at(1)))
            continue;
        analysis::KnownWord w;
        // A count of 0 is stored as 1, so every stored count is positive.
        w.count = std::max(count, 1);
        w.tag = f.value(2);
        out.insert(f.at(0), w);
    }
    if (out.isEmpty())
        throw Error(QStringLiteral("%1 holds no word of two name characters: is it the word list?").arg(path));
    return out;
}

} // namespace dict
