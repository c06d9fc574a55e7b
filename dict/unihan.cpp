/*
 * Builds the dictionary's view of Unihan in passes. Unihan_Readings first decides which code
 * points are table characters: those with kTGHZ2013 readings. The OtherMappings, IRGSources and
 * Variants passes only fill in those characters through tableChar. CJKRadicals.txt then maps
 * radical numbers to characters. A final loop turns each collected Raw into a UnihanChar,
 * requiring a table number, stroke count and known radical, and sorts by table number, rejecting
 * duplicates. forEachUnihanEntry is the line splitter all bzip2 files share.
 */
#include "unihan.h"

#include "bzip2file.h"
#include "error.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <algorithm>

namespace dict {

namespace {

QString charLabel(char32_t code)
{
    // The whole label is uppercased, so the padded hex comes out as capitals: 0x5f13 gives "5F13".
    return QStringLiteral("%1 (U+%2)")
        .arg(QString::fromUcs4(&code, 1))
        .arg(uint(code), 4, 16, QLatin1Char('0'))
        .toUpper();
}

QStringList words(QByteArrayView value)
{
    // SkipEmptyParts keeps doubled or trailing spaces from producing empty items.
    return QString::fromUtf8(value).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// Everything read for one code point, before the table's characters are
// picked out.
struct Raw {
    QStringList readings, mandarin, traditional;
    QString definition, strokes, radical;
    int tableNumber = 0;
};

} // namespace

bool parseCodePoint(QByteArrayView text, char32_t* code)
{
    // "U+" with four to six hex digits is 6 to 8 bytes long: "U+20000" has size 7 and gives
    // 0x20000. The code is written even when false is returned.
    if (!text.startsWith("U+") || text.size() < 6 || text.size() > 8)
        return false;
    bool ok = false;
    const uint v = QByteArray(text.sliced(2).data(), text.size() - 2).toUInt(&ok, 16);
    *code = v;
    return ok && v <= 0x10FFFF;
}

void forEachUnihanEntry(const QByteArray& text, const QString& fileName, const UnihanEntry& take)
{
    // The text is walked by byte offsets instead of being split into a list. lineNo counts every
    // physical line, comments included, so error numbers match the file.
    qsizetype pos = 0;
    int lineNo = 0;
    while (pos < text.size()) {
        qsizetype end = text.indexOf('\n', pos);
        if (end < 0)
            end = text.size();
        QByteArrayView line(text.constData() + pos, end - pos);
        // A last line without a newline has end equal to size, so pos passes size and the loop
        // ends.
        pos = end + 1;
        ++lineNo;
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const qsizetype tab1 = line.indexOf('\t');
        // tab2 is counted from just after the first tab, so it is the field's length, and 0 means
        // an empty field. For "U+4E00\tkMandarin\tyī": tab1 is 6 and tab2 is 9, so the field is
        // sliced(7, 9) "kMandarin" and the value starts at 17.
        const qsizetype tab2 = tab1 < 0 ? -1 : line.sliced(tab1 + 1).indexOf('\t');
        char32_t code = 0;
        if (tab1 < 0 || tab2 <= 0 || !parseCodePoint(line.first(tab1), &code))
            throw Error(QStringLiteral("%1:%2: not a Unihan entry (expected U+XXXX, a field and a value, separated by tabs)")
                            .arg(fileName)
                            .arg(lineNo));
        take(code, line.sliced(tab1 + 1, tab2), line.sliced(tab1 + 1 + tab2 + 1));
    }
}

UnihanData readUnihan(const QString& folder)
{
    const QDir dir(folder);
    QHash<char32_t, Raw> raw;
    raw.reserve(100000);

    auto readFile = [&](const QString& name, const UnihanEntry& take) {
        forEachUnihanEntry(readBzip2File(dir.filePath(name)), name, take);
    };

    // Readings must come first. raw[c] also creates entries for kMandarin or kDefinition alone,
    // which is why tableChar further requires non-empty readings.
    readFile(QStringLiteral("Unihan_Readings.txt.bz2"), [&](char32_t c, QByteArrayView f, QByteArrayView v) {
        if (f == "kTGHZ2013") {
            // "326.050:shǎng 326.090:shàng": page references, then the reading.
            QStringList& readings = raw[c].readings;
            for (const QString& item : words(v)) {
                // The text after the last colon is the reading: "326.050:shǎng" gives "shǎng". A
                // reading repeated under several pages is kept once, in first-seen order.
                const QString reading = item.section(QLatin1Char(':'), -1);
                if (!item.contains(QLatin1Char(':')) || reading.isEmpty())
                    throw Error(QStringLiteral("Unihan_Readings.txt.bz2: kTGHZ2013 of %1 has a malformed value \"%2\"")
                                    .arg(charLabel(c), item));
                if (!readings.contains(reading))
                    readings << reading;
            }
        } else if (f == "kMandarin") {
            raw[c].mandarin = words(v);
        } else if (f == "kDefinition") {
            raw[c].definition = QString::fromUtf8(v);
        }
    });
    // From here on only the table's characters matter.
    auto tableChar = [&](char32_t c) -> Raw* {
        // find, unlike raw[c], inserts nothing, so the later passes never add code points outside
        // the table.
        const auto it = raw.find(c);
        return it == raw.end() || it->readings.isEmpty() ? nullptr : &*it;
    };
    readFile(QStringLiteral("Unihan_OtherMappings.txt.bz2"), [&](char32_t c, QByteArrayView f, QByteArrayView v) {
        Raw* r = f == "kTGH" ? tableChar(c) : nullptr;
        if (!r)
            return;
        for (const QString& item : words(v)) {
            // Only the "2013:" item of kTGH counts. A non-numeric rest gives 0, which the final
            // check rejects as a missing number.
            if (item.startsWith(QLatin1String("2013:")))
                r->tableNumber = item.mid(5).toInt();
        }
    });
    readFile(QStringLiteral("Unihan_IRGSources.txt.bz2"), [&](char32_t c, QByteArrayView f, QByteArrayView v) {
        Raw* r = f == "kTotalStrokes" || f == "kRSUnicode" ? tableChar(c) : nullptr;
        if (!r)
            return;
        // Only the first value is kept. For kRSUnicode the part before the dot is the radical, so
        // "9.10" gives "9".
        if (f == "kTotalStrokes")
            r->strokes = words(v).value(0);
        else
            r->radical = words(v).value(0).section(QLatin1Char('.'), 0, 0);
    });
    readFile(QStringLiteral("Unihan_Variants.txt.bz2"), [&](char32_t c, QByteArrayView f, QByteArrayView v) {
        Raw* r = f == "kTraditionalVariant" ? tableChar(c) : nullptr;
        if (r)
            r->traditional = words(v);
    });

    UnihanData data;
    {
        const QString name = QStringLiteral("CJKRadicals.txt");
        QFile file(dir.filePath(name));
        if (!file.exists())
            throw Error(QStringLiteral("%1 is missing").arg(file.fileName()));
        // Text mode turns CRLF into LF before trimming.
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            throw Error(QStringLiteral("cannot read %1: %2").arg(file.fileName(), file.errorString()));
        int lineNo = 0;
        while (!file.atEnd()) {
            const QString line = QString::fromUtf8(file.readLine()).trimmed();
            ++lineNo;
            if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
                continue;
            // "167'; 2EE6; 9485": radical number, radical sign, ideograph.
            const QStringList parts = line.split(QLatin1Char(';'));
            bool ok = false;
            // A line with fewer than three parts gives an empty third part, so ok is false and the
            // same error follows.
            const char32_t ideograph = parts.value(2).trimmed().toUInt(&ok, 16);
            if (parts.size() != 3 || !ok)
                throw Error(QStringLiteral("%1:%2: not a radical entry").arg(name).arg(lineNo));
            // The key is the trimmed radical text, apostrophe included, the same form kept from
            // kRSUnicode, so the membership check below compares like with like. A repeated
            // radical number overwrites the earlier ideograph.
            data.radicalCharacters.insert(parts.at(0).trimmed(), QString::fromUcs4(&ideograph, 1));
        }
    }

    // Code points without readings were created only by other Readings fields and are skipped. The
    // checks throw on the first incomplete character met in hash order.
    for (auto it = raw.cbegin(); it != raw.cend(); ++it) {
        const Raw& r = it.value();
        if (r.readings.isEmpty())
            continue;
        UnihanChar c;
        c.code = it.key();
        c.readings = r.readings;
        c.mandarin = r.mandarin;
        c.tableNumber = r.tableNumber;
        c.radical = r.radical;
        c.definition = r.definition;
        bool ok = false;
        // A character without kTotalStrokes has an empty string here, so ok is false.
        c.strokes = r.strokes.toInt(&ok);
        if (c.tableNumber <= 0)
            throw Error(QStringLiteral("Unihan_OtherMappings.txt.bz2 has no kTGH 2013 number for %1").arg(charLabel(c.code)));
        if (!ok || c.strokes <= 0)
            throw Error(QStringLiteral("Unihan_IRGSources.txt.bz2 has no kTotalStrokes for %1").arg(charLabel(c.code)));
        if (c.radical.isEmpty())
            throw Error(QStringLiteral("Unihan_IRGSources.txt.bz2 has no kRSUnicode for %1").arg(charLabel(c.code)));
        if (!data.radicalCharacters.contains(c.radical))
            throw Error(QStringLiteral("CJKRadicals.txt has no radical %1 (the radical of %2)").arg(c.radical, charLabel(c.code)));
        // A simplified character that Unihan leaves without a gloss borrows
        // the gloss of its traditional form.
        for (qsizetype i = 0; c.definition.isEmpty() && i < r.traditional.size(); ++i) {
            char32_t t = 0;
            // Everything from "<" on is dropped before parsing. The loop stops at the first
            // traditional form with a definition; raw.value returns an empty Raw for a code point
            // never read, which leaves the search going.
            const QString code = r.traditional.at(i).section(QLatin1Char('<'), 0, 0);
            if (parseCodePoint(QByteArrayView(code.toLatin1()), &t))
                c.definition = raw.value(t).definition;
        }
        for (const QString& item : r.traditional) {
            char32_t t = 0;
            // A variant equal to the character itself is left out, so the list holds only
            // differing forms.
            if (parseCodePoint(QByteArrayView(item.section(QLatin1Char('<'), 0, 0).toLatin1()), &t) && t != c.code)
                c.traditional << t;
        }
        data.chars.push_back(std::move(c));
    }
    // No characters at all means the readings file lacked kTGHZ2013 entirely.
    if (data.chars.empty())
        throw Error(QStringLiteral("Unihan_Readings.txt.bz2 has no kTGHZ2013 readings (Unihan of Unicode 13 or later is needed)"));

    // Sorting makes equal table numbers adjacent, so comparing neighbours finds every duplicate.
    std::sort(data.chars.begin(), data.chars.end(),
              [](const UnihanChar& a, const UnihanChar& b) { return a.tableNumber < b.tableNumber; });
    for (size_t i = 1; i < data.chars.size(); ++i) {
        if (data.chars[i].tableNumber == data.chars[i - 1].tableNumber)
            throw Error(QStringLiteral("Unihan_OtherMappings.txt.bz2 gives %1 and %2 the same kTGH number %3")
                            .arg(charLabel(data.chars[i - 1].code), charLabel(data.chars[i].code))
                            .arg(data.chars[i].tableNumber));
    }
    return data;
}

} // namespace dict
