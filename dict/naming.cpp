/*
 * Gathers what the five-grid analysis needs and writes it into the data file. buildNamingData
 * reads Unihan's stroke data for every Unihan character and for the forms the stroke exceptions
 * name, derives the naming strokes and adds the WuGe lists. writeNamingData then stores these in
 * tWord, tShuLi and tSanCai, inside a transaction the caller opens.
 */
#include "naming.h"

#include "db/database.h"

namespace dict {

NamingData buildNamingData(const QString& unihanFolder, const QString& listFolder, const UnihanData& unihan)
{
    QList<char32_t> chars;
    chars.reserve(qsizetype(unihan.chars.size()));
    for (const UnihanChar& c : unihan.chars)
        chars << c.code;
    // The forms the exceptions name are read too, to check their counts.
    QList<char32_t> wanted = chars;
    for (const StrokeEntry& e : readStrokeExceptions(listFolder))
        wanted << e.form;
    const StrokeUnihan u = readStrokeUnihan(unihanFolder, wanted, unihan.radicalCharacters);
    NamingData n;
    // Only the Unihan characters are passed as the characters to stroke, while u also holds the
    // exception forms. n.check receives the result of the check.
    const QHash<char32_t, NamingStroke> strokes = namingStrokes(chars, listFolder, u, &n.check);
    for (auto it = strokes.cbegin(); it != strokes.cend(); ++it)
        n.strokes.insert(QString::fromUcs4(&it.key(), 1), it.value());
    n.wuge = readWuGeLists(listFolder);
    return n;
}

void writeNamingStrokeList(const QString& unihanFolder, const QString& path)
{
    const UnihanData unihan = readUnihan(unihanFolder);
    QList<char32_t> chars;
    for (const UnihanChar& c : unihan.chars)
        chars << c.code;
    writeStrokeList(path, chars, readStrokeUnihan(unihanFolder, chars, unihan.radicalCharacters));
}

// Each statement lives in its own block, so it is gone before the next table's statement is
// prepared.
void writeNamingData(db::Database& d, const NamingData& naming)
{
    {
        db::Statement update = d.prepare(QStringLiteral("update tWord set kxWord = ?, kxStrokes = ? where Word = ?"));
        for (auto it = naming.strokes.cbegin(); it != naming.strokes.cend(); ++it) {
            // Values bind in placeholder order: the counted form to kxWord, its strokes to
            // kxStrokes, and the character to Word. A character with no tWord row updates nothing.
            update.bindAll({it->form, it->strokes, it.key()});
            update.run();
        }
    }
    {
        db::Statement insert = d.prepare(QStringLiteral("insert into tShuLi(Num, JiXiong, Meaning) values(?, ?, ?)"));
        for (const NumberMeaning& m : naming.wuge.numbers) {
            insert.bindAll({m.number, m.luck, m.meaning});
            insert.run();
        }
    }
    {
        db::Statement insert =
            d.prepare(QStringLiteral("insert into tSanCai(Tian, Ren, Di, JiXiong, Meaning) values(?, ?, ?, ?, ?)"));
        for (const SanCaiMeaning& m : naming.wuge.sanCai) {
            // The three elements split by position, so "金木水" gives Tian 金, Ren 木 and Di 水.
            insert.bindAll({m.elements.mid(0, 1), m.elements.mid(1, 1), m.elements.mid(2, 1), m.luck, m.meaning});
            insert.run();
        }
    }
}

} // namespace dict
