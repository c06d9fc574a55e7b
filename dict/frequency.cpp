/*
 * Loads the kFrequency values from the compressed Unihan file into a table by code point. It also
 * looks up one character's value, falling back to its traditional forms.
 */
#include "frequency.h"

#include "bzip2file.h"
#include "error.h"
#include "unihan.h"

#include <QDir>

namespace dict {

QHash<char32_t, int> readFrequencies(const QString& folder)
{
    QHash<char32_t, int> out;
    const QByteArray text = readBzip2File(QDir(folder).filePath(frequencyFile));
    // All other fields are skipped. A kFrequency that is not an integer from 1 to 5 stops the
    // build, naming the code point as U+ and at least four upper-case hex digits.
    forEachUnihanEntry(text, frequencyFile, [&](char32_t c, QByteArrayView f, QByteArrayView v) {
        if (f != "kFrequency")
            return;
        bool ok = false;
        const int value = QByteArray(v.data(), v.size()).toInt(&ok);
        if (!ok || value < 1 || value > 5)
            throw Error(QStringLiteral("%1: kFrequency of U+%2 is \"%3\", not a number from 1 to 5")
                            .arg(frequencyFile, QString::number(uint(c), 16).toUpper().rightJustified(4, QLatin1Char('0')),
                                 QString::fromUtf8(v)));
        out.insert(c, value);
    });
    return out;
}

int frequencyOf(const UnihanChar& c, const QHash<char32_t, int>& frequencies)
{
    int best = frequencies.value(c.code);
    if (best)
        return best;
    for (const char32_t t : c.traditional) {
        const int f = frequencies.value(t);
        // Lower numbers mean more frequent, so the smallest nonzero value among the traditional
        // forms wins: forms valued 2 and 4 give 2.
        if (f && (!best || f < best))
            best = f;
    }
    return best;
}

} // namespace dict
