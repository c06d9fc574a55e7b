/*
 * Reads the two five-grid lists through readListLines, checking every line with fields() for three
 * tab-separated parts and a known luck class. The numbers list must then run 1 to 81 in ascending
 * order with no gap or repeat. The san cai list must give each element triple once, all 125
 * present. Any fault stops the read through badLine or Error.
 */
#include "wugelists.h"

#include "error.h"
#include "lists.h"
#include "textlist.h"

#include <QHash>

namespace dict {

namespace {

// "number-or-combination<TAB>class<TAB>meaning"
QStringList fields(const QString& name, const ListLine& l)
{
    // The split is on tabs before trimming, so spaces around a field are allowed, but a missing or
    // extra tab gives the wrong count. Here only the meaning must be non-blank; the class is
    // checked next and the first field by the caller.
    const QStringList f = l.text.split(QLatin1Char('\t'));
    if (f.size() != 3 || f.at(2).trimmed().isEmpty())
        badLine(name, l.number, QStringLiteral("expected three fields separated by tabs: %1, class, meaning")
                                    .arg(name == numberListFile ? QStringLiteral("number") : QStringLiteral("elements")));
    if (!luckClasses.contains(f.at(1).trimmed()))
        badLine(name, l.number, QStringLiteral("\"%1\" is not a class (%2)").arg(f.at(1), luckClasses.join(QLatin1Char(' '))));
    return f;
}

} // namespace

WuGeLists readWuGeLists(const QString& folder)
{
    WuGeLists out;

    QHash<int, int> numberLines;
    for (const ListLine& l : readListLines(folder, numberListFile)) {
        const QStringList f = fields(numberListFile, l);
        bool ok = false;
        const int n = f.at(0).trimmed().toInt(&ok);
        if (!ok || n < 1 || n > 81)
            badLine(numberListFile, l.number, QStringLiteral("\"%1\" is not a number from 1 to 81").arg(f.at(0)));
        if (numberLines.contains(n))
            badLine(numberListFile, l.number, QStringLiteral("%1 has a line already, line %2").arg(n).arg(numberLines.value(n)));
        // numberLines.size() + 1 is the next number expected, so a line for 3 right after 1 fails
        // with "3 comes before 2". With the duplicate check this forces 1, 2, 3 and so on, and a
        // count below 81 afterwards means the list stops early.
        if (n != numberLines.size() + 1)
            badLine(numberListFile, l.number, QStringLiteral("%1 comes before %2: keep the numbers in order").arg(n).arg(numberLines.size() + 1));
        numberLines.insert(n, l.number);
        out.numbers.append({n, f.at(1).trimmed(), f.at(2).trimmed()});
    }
    if (out.numbers.size() != 81)
        throw Error(QStringLiteral("%1 ends at %2; it must give every number from 1 to 81").arg(numberListFile).arg(out.numbers.size()));

    QHash<QString, int> comboLines;
    for (const ListLine& l : readListLines(folder, sanCaiListFile)) {
        const QStringList f = fields(sanCaiListFile, l);
        const QString combo = f.at(0).trimmed();
        // combo.size() counts UTF-16 units, so each of the three must be a single unit found in
        // elements.
        bool ok = combo.size() == 3;
        for (qsizetype i = 0; ok && i < combo.size(); ++i)
            ok = elements.contains(combo.at(i));
        if (!ok)
            badLine(sanCaiListFile, l.number, QStringLiteral("\"%1\" is not three of 金 木 水 火 土").arg(combo));
        if (comboLines.contains(combo))
            badLine(sanCaiListFile, l.number, QStringLiteral("%1 has a line already, line %2").arg(combo).arg(comboLines.value(combo)));
        comboLines.insert(combo, l.number);
        out.sanCai.append({combo, f.at(1).trimmed(), f.at(2).trimmed()});
    }
    // Bad and repeated combinations have already thrown, so a short count means missing ones. The
    // triple loop names every one of them, in the order of elements.
    if (out.sanCai.size() != 125) {
        QStringList missing;
        for (const QString& a : elements)
            for (const QString& b : elements)
                for (const QString& c : elements)
                    if (!comboLines.contains(a + b + c))
                        missing << a + b + c;
        throw Error(QStringLiteral("%1 lacks %2").arg(sanCaiListFile, missing.join(QLatin1Char(' '))));
    }
    return out;
}

} // namespace dict
