/*
 * Parses name-grades.txt line by line into one GradeLine per character, keyed by code point. Each
 * of the five tab-separated fields is checked before the line is stored, and a faulty line is
 * reported through badLine with the file and line number.
 */
#include "grades.h"

#include "textlist.h"

namespace dict {

QHash<char32_t, GradeLine> readGrades(const QString& folder)
{
    QHash<char32_t, GradeLine> out;
    for (const ListLine& line : readListLines(folder, gradesFile)) {
        const auto bad = [&](const QString& what) { badLine(gradesFile, line.number, what); };
        // readListLines trims the line; the fields are separated by tabs.
        const QStringList f = line.text.split(QLatin1Char('\t'));
        if (f.size() != 5)
            bad(QStringLiteral("expected 5 fields separated by tabs (字 等级 性别 名用读音 释义), found %1").arg(f.size()));
        const QList<uint> chars = f.at(0).trimmed().toUcs4();
        if (chars.size() != 1 || QChar::script(chars.first()) != QChar::Script_Han)
            bad(QStringLiteral("\"%1\" is not one Chinese character").arg(f.at(0)));
        const char32_t c = chars.first();
        // A duplicate is reported together with the file and line of its first occurrence, taken
        // from the stored Mention.
        if (out.contains(c))
            bad(QStringLiteral("%1 is listed twice (also at %2)").arg(f.at(0), out.value(c).where.where()));
        GradeLine g;
        bool ok = false;
        g.grade = f.at(1).trimmed().toInt(&ok);
        // The length test also refuses forms that toInt accepts, such as "+3" or "03".
        if (!ok || g.grade < 0 || g.grade > 4 || f.at(1).trimmed().size() != 1)
            bad(QStringLiteral("the grade \"%1\" is not one of 0 1 2 3 4").arg(f.at(1)));
        const QString sex = f.at(2).trimmed();
        if (sex != QStringLiteral("男") && sex != QStringLiteral("女") && sex != QStringLiteral("-"))
            bad(QStringLiteral("the sex \"%1\" is not 男, 女 or -").arg(f.at(2)));
        // "-" is stored as an empty sex, which is GradeLine's form for none.
        g.sex = sex == QStringLiteral("-") ? QString() : sex;
        // Readings are split on spaces only, so the field may hold several. Empty pieces are
        // dropped, so a field of blanks counts as no reading.
        g.readings = f.at(3).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (g.readings.isEmpty())
            bad(QStringLiteral("no reading"));
        const QString meaning = f.at(4).trimmed();
        if (meaning.isEmpty())
            bad(QStringLiteral("no meaning (write - for none yet)"));
        // "-" marks a meaning not written yet and leaves it empty. A real meaning is refused only
        // for ASCII letters, so digits and punctuation pass.
        if (meaning != QStringLiteral("-")) {
            for (const QChar ch : meaning) {
                if (ch.isLetter() && ch.unicode() < 0x80)
                    bad(QStringLiteral("the meaning \"%1\" holds Latin letters").arg(meaning));
            }
            g.meaning = meaning;
        }
        g.where = {gradesFile, line.number};
        out.insert(c, g);
    }
    return out;
}

} // namespace dict
