/*
 * Reads the curated lists from one folder into a CuratedLists: surnames with optional readings,
 * unlucky and allowed characters, English gloss words compiled into one regular expression, and
 * element tables by character, radical number and pinyin initial. readLists runs these readers and
 * then refuses any character found in both unlucky.txt and allowed.txt, gathering every such clash
 * into one error. In the plain lists and the surname list, a repeated character keeps its first
 * mention.
 */
#include "lists.h"

#include "characters.h"
#include "error.h"
#include "textlist.h"

namespace dict {

// Every character of a plain character list.
CharMentions readCharList(const QString& folder, const QString& name)
{
    CharMentions out;
    for (const ListLine& l : readListLines(folder, name)) {
        // Blanks between characters are allowed; only Han characters are accepted.
        for (const char32_t c : l.text.toUcs4()) {
            if (QChar::isSpace(c))
                continue;
            if (!isHan(c))
                badLine(name, l.number, QStringLiteral("\"%1\" is not a Chinese character").arg(show(c)));
            if (!out.contains(c))
                out.insert(c, {name, l.number});
        }
    }
    return out;
}

namespace {

// "金: a b c" lines: an element, then its entries separated by blanks.
struct ElementLine {
    int number;
    QString element;
    QStringList entries;
};

QList<ElementLine> readElementLines(const QString& folder, const QString& name)
{
    QList<ElementLine> out;
    for (const ListLine& l : readListLines(folder, name)) {
        // With no colon, the element is taken as empty and the entries as the whole line, since
        // colon + 1 is 0.
        const qsizetype colon = l.text.indexOf(QLatin1Char(':'));
        const QString element = colon < 0 ? QString() : l.text.left(colon).trimmed();
        if (!elements.contains(element))
            badLine(name, l.number, QStringLiteral("a line must start with one of 金 木 水 火 土 and a colon"));
        out.append({l.number, element, l.text.mid(colon + 1).split(QLatin1Char(' '), Qt::SkipEmptyParts)});
    }
    return out;
}

void readSurnames(const QString& folder, CuratedLists& lists)
{
    const QString name = QStringLiteral("surnames.txt");
    for (const ListLine& l : readListLines(folder, name)) {
        const QList<uint> text = l.text.toUcs4();
        char32_t last = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char32_t c = text.at(i);
            if (QChar::isSpace(c))
                continue;
            // A parenthesised reading belongs to the character just before it: 单(shàn) maps 单 to
            // shàn. Empty parentheses or a missing ")" are refused. i then jumps past ")", and
            // last is cleared so that a second "(...)" with no character before it is refused.
            if (c == '(') {
                const qsizetype close = text.indexOf(uint(')'), i);
                if (!last || close < 0 || close == i + 1)
                    badLine(name, l.number, QStringLiteral("a reading in parentheses must follow a character: 单(shàn)"));
                lists.surnameReadings.insert(last, QString::fromUcs4(reinterpret_cast<const char32_t*>(text.constData()) + i + 1, close - i - 1).trimmed());
                i = close;
                last = 0;
                continue;
            }
            if (!isHan(c))
                badLine(name, l.number, QStringLiteral("\"%1\" is not a Chinese character").arg(show(c)));
            if (!lists.surnames.contains(c))
                lists.surnames.insert(c, {name, l.number});
            last = c;
        }
    }
}

void readElements(const QString& folder, CuratedLists& lists)
{
    QString name = QStringLiteral("element-chars.txt");
    for (const ElementLine& l : readElementLines(folder, name)) {
        for (const QString& entry : l.entries) {
            for (const char32_t c : entry.toUcs4()) {
                if (!isHan(c))
                    badLine(name, l.number, QStringLiteral("\"%1\" is not a Chinese character").arg(show(c)));
                // A character may appear on several lines only with the same element; its mention
                // is overwritten by the latest line.
                const QString before = lists.charElements.value(c);
                if (!before.isEmpty() && before != l.element)
                    badLine(name, l.number, QStringLiteral("%1 is given %2 here and %3 at %4")
                                            .arg(show(c), l.element, before, lists.charElementMentions.value(c).where()));
                lists.charElements.insert(c, l.element);
                lists.charElementMentions.insert(c, {name, l.number});
            }
        }
    }

    name = QStringLiteral("element-radicals.txt");
    for (const ElementLine& l : readElementLines(folder, name)) {
        for (const QString& entry : l.entries) {
            bool ok = false;
            const int number = entry.toInt(&ok);
            // Radicals are numbered 1 to 214, as in the Kangxi radical set.
            if (!ok || number < 1 || number > 214)
                badLine(name, l.number, QStringLiteral("\"%1\" is not a radical number from 1 to 214").arg(entry));
            const QString before = lists.radicalElements.value(entry);
            if (!before.isEmpty() && before != l.element)
                badLine(name, l.number, QStringLiteral("radical %1 is given both %2 and %3").arg(entry, before, l.element));
            lists.radicalElements.insert(QString::number(number), l.element);
        }
    }

    name = QStringLiteral("element-initials.txt");
    static const QStringList initials{
        QStringLiteral("b"), QStringLiteral("p"), QStringLiteral("m"), QStringLiteral("f"),
        QStringLiteral("d"), QStringLiteral("t"), QStringLiteral("n"), QStringLiteral("l"),
        QStringLiteral("g"), QStringLiteral("k"), QStringLiteral("h"), QStringLiteral("j"),
        QStringLiteral("q"), QStringLiteral("x"), QStringLiteral("zh"), QStringLiteral("ch"),
        QStringLiteral("sh"), QStringLiteral("r"), QStringLiteral("z"), QStringLiteral("c"),
        QStringLiteral("s"), QStringLiteral("y"), QStringLiteral("w"), QStringLiteral("-")};
    for (const ElementLine& l : readElementLines(folder, name)) {
        for (const QString& entry : l.entries) {
            if (!initials.contains(entry))
                badLine(name, l.number, QStringLiteral("\"%1\" is not a pinyin initial (write - for none)").arg(entry));
            // "-" stands for a syllable with no initial and is stored under the empty key.
            const QString key = entry == QLatin1String("-") ? QString() : entry;
            if (lists.initialElements.contains(key))
                badLine(name, l.number, QStringLiteral("initial %1 is listed twice").arg(entry));
            lists.initialElements.insert(key, l.element);
        }
    }
    // After the file is read, each of the 24 initials, including "no initial", must have an
    // element.
    for (const QString& i : initials) {
        if (!lists.initialElements.contains(i == QLatin1String("-") ? QString() : i))
            throw Error(QStringLiteral("%1 gives no element for the initial %2").arg(name, i));
    }
}

void readGlosses(const QString& folder, CuratedLists& lists)
{
    const QString name = QStringLiteral("unlucky-glosses.txt");
    // After lower-casing and simplifying, an entry is words joined by single spaces or hyphens,
    // with an optional final * that matches any ending.
    static const QRegularExpression wordPattern(QStringLiteral("^[a-z]+(?:[ -][a-z]+)*\\*?$"));
    QStringList alternatives;
    for (const ListLine& l : readListLines(folder, name)) {
        const QString w = l.text.toLower().simplified();
        if (!wordPattern.match(w).hasMatch())
            badLine(name, l.number, QStringLiteral("\"%1\" is not an English word or phrase (a final * matches any ending)").arg(l.text));
        lists.glossWords << w;
        // Each entry becomes one alternative. It is escaped, its spaces are widened to \s+, and a
        // final * becomes [a-z]*. So "ill will" matches "ill  will", and "curs*" matches "cursed".
        QString re = QRegularExpression::escape(w.endsWith(QLatin1Char('*')) ? w.chopped(1) : w);
        re.replace(QStringLiteral("\\ "), QStringLiteral("\\s+"));
        if (w.endsWith(QLatin1Char('*')))
            re += QStringLiteral("[a-z]*");
        alternatives << re;
    }
    // The alternatives are joined inside word boundaries and matched regardless of case.
    lists.glossRule = QRegularExpression(QStringLiteral("\\b(?:%1)\\b").arg(alternatives.join(QLatin1Char('|'))),
                                         QRegularExpression::CaseInsensitiveOption);
    lists.glossRule.optimize();
}

// Collects every character that two lists both name, so that one run of
// the builder shows all of them.
void collectClashes(const CharMentions& a, const CharMentions& b, const QString& why, QStringList& clashes)
{
    for (auto it = a.cbegin(); it != a.cend(); ++it) {
        if (b.contains(it.key()))
            clashes << QStringLiteral("%1: %2 %3 (also at %4)")
                           .arg(it.value().where(), show(it.key()), why, b.value(it.key()).where());
    }
}

} // namespace

bool CuratedLists::glossIsUnlucky(const QString& gloss, QString* word) const
{
    // With no words, the compiled rule would hold only an empty alternative, which matches at any
    // word boundary; returning false first avoids that.
    if (glossWords.isEmpty())
        return false;
    const QRegularExpressionMatch m = glossRule.match(gloss);
    // word, when given, receives the matched text, such as "Cursed" from a gloss.
    if (m.hasMatch() && word)
        *word = m.captured(0);
    return m.hasMatch();
}

CuratedLists readLists(const QString& folder)
{
    CuratedLists lists;
    readSurnames(folder, lists);
    lists.unlucky = readCharList(folder, QStringLiteral("unlucky.txt"));
    lists.allowed = readCharList(folder, QStringLiteral("allowed.txt"));
    readGlosses(folder, lists);
    readElements(folder, lists);

    // Sorting the clashes makes repeated runs give the same message.
    QStringList clashes;
    collectClashes(lists.unlucky, lists.allowed, QStringLiteral("is listed as unlucky and as never unlucky"), clashes);
    if (!clashes.isEmpty()) {
        clashes.sort();
        throw Error(clashes.join(QLatin1Char('\n')));
    }
    return lists;
}

} // namespace dict
