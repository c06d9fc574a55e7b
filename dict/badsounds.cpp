/*
 * Reads the list of words that sound bad into analysis::BadWord entries, going through the file's
 * lines in order. A line in brackets sets the category for every word after it; any other line is
 * split on blanks into entries, and each entry is parsed into its characters and their toneless
 * readings, which must be among the readings the dictionary gives. A map from word to line catches
 * a word listed twice. Every fault stops the reading at once through badLine, naming the file and
 * the line.
 */
#include "badsounds.h"

#include "textlist.h"

#include <QRegularExpression>

namespace dict {

namespace {

// Never returns, so the checks that call it need no else branch, and the code after each check may
// rely on the check having passed.
[[noreturn]] void bad(int line, const QString& what) { badLine(badSoundsFile, line, what); }

// One word as written, "坟地(di)": its characters and their readings.
analysis::BadWord readWord(const QString& entry, const QString& category, int line,
                           const QHash<QString, QStringList>& readings)
{
    static const QRegularExpression reading(QStringLiteral("^[a-z]+$"));
    QStringList chars;
    QStringList plains;
    bool afterChar = false;
    // Works on code points, so a character outside the Basic Multilingual Plane counts as one
    // character and is never split across two entries.
    const QList<uint> text = entry.toUcs4();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const uint c = text.at(i);
        if (c == '(') {
            // Searches for the closing parenthesis from the opening one onward; a missing one
            // gives -1 and fails the check below.
            const qsizetype close = text.indexOf(uint(')'), i);
            // afterChar is false at the start of an entry and right after a reading, so "(di)坟"
            // and "坟(di)(de)" are both refused.
            if (!afterChar || close < 0)
                bad(line, QStringLiteral("in \"%1\" a reading in parentheses must follow a character: 坟地(di)").arg(entry));
            const QString given = QString::fromUcs4(reinterpret_cast<const char32_t*>(text.constData()) + i + 1, close - i - 1);
            // Safe because afterChar being true means at least one character has been added to
            // chars.
            const QString& ch = chars.last();
            if (!reading.match(given).hasMatch())
                bad(line, QStringLiteral("in \"%1\" the reading \"%2\" of %3 is not pinyin without tone (v for ü)")
                              .arg(entry, given, ch));
            if (!readings.value(ch).contains(given))
                bad(line, QStringLiteral("in \"%1\" %2 has no reading %3 (its readings: %4)")
                              .arg(entry, ch, given, readings.value(ch).join(QLatin1Char(' '))));
            // Replaces the main reading that was put in by default when the character was read.
            plains.last() = given;
            afterChar = false;
            // Jumps to the closing parenthesis; the loop's increment then steps past it.
            i = close;
            continue;
        }
        const QString ch = QString::fromUcs4(reinterpret_cast<const char32_t*>(&c), 1);
        if (!readings.contains(ch))
            bad(line, QStringLiteral("in \"%1\" %2 is not a character of the dictionary").arg(entry, ch));
        chars << ch;
        // By default a character takes its main reading, which comes first in the list; a reading
        // in parentheses after it can replace it.
        plains << readings.value(ch).first();
        afterChar = true;
    }
    // Counts characters rather than bytes: "坟地" passes, while "坟(fen)" is refused because it has
    // only one character.
    if (plains.size() < 2)
        bad(line, QStringLiteral("\"%1\" is not a word of two or more characters").arg(entry));
    const QString word = chars.join(QString());
    // The readings are joined with blanks, so the readings "fen" and "di" give "fen di"; the word
    // is the characters without their readings.
    return {plains.join(QLatin1Char(' ')), word, category, QStringLiteral("听起来像「%1」").arg(word)};
}

} // namespace

QList<analysis::BadWord> readBadSounds(const QString& folder, const QHash<QString, QStringList>& readings)
{
    QList<analysis::BadWord> out;
    QHash<QString, int> seen;   // word -> line
    QString category;
    for (const ListLine& listLine : readListLines(folder, badSoundsFile)) {
        const int line = listLine.number;
        const QString& l = listLine.text;
        if (l.startsWith(QLatin1Char('['))) {
            if (!l.endsWith(QLatin1Char(']')) || l.size() < 3)
                bad(line, QStringLiteral("a category is written [疾病]"));
            // "[ ]" passes the size check but trims to an empty category, so the words after it
            // are refused by the check below.
            category = l.mid(1, l.size() - 2).trimmed();
            continue;
        }
        if (category.isEmpty())
            bad(line, QStringLiteral("words must follow a category line such as [疾病]"));
        // Entries are separated by blanks; runs of blanks make no empty entries.
        for (const QString& entry : l.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            analysis::BadWord w = readWord(entry, category, line, readings);
            if (seen.contains(w.word))
                bad(line, QStringLiteral("%1 is listed twice (also at line %2)").arg(w.word).arg(seen.value(w.word)));
            seen.insert(w.word, line);
            out << w;
        }
    }
    return out;
}

} // namespace dict
