#include "builder.h"

#include "badsounds.h"
#include "characters.h"
#include "error.h"
#include "frequency.h"
#include "lists.h"
#include "namechars.h"
#include "pinyin.h"
#include "unihan.h"

#include "db/database.h"
#include "db/schema.h"
#include "db/userdata.h"

#include <QFile>
#include <QSet>
#include <QTextStream>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace dict {

namespace {

int levelOf(int tableNumber)
{
    if (tableNumber <= 3500)
        return 1;
    if (tableNumber <= 6500)
        return 2;
    return 3;
}

// Lists may name only characters of the table: anything else is a typing
// slip (a traditional form, a look-alike) that would silently do nothing.
void checkInTable(const CharMentions& mentions, const QSet<char32_t>& table)
{
    for (auto it = mentions.cbegin(); it != mentions.cend(); ++it) {
        if (!table.contains(it.key()))
            throw Error(QStringLiteral("%1: %2 is not one of the characters of the 2013 table")
                            .arg(it.value().where(), show(it.key())));
    }
}

// The character's readings, the one it is mostly read with first: its
// reading as a surname where the surname list gives one, else Unihan's
// customary reading; the others follow in the table's order.
QStringList orderReadings(const UnihanChar& c, const CuratedLists& lists)
{
    QStringList readings = c.readings;
    QString first;
    if (lists.surnameReadings.contains(c.code)) {
        first = lists.surnameReadings.value(c.code);
        if (!readings.contains(first))
            throw Error(QStringLiteral("%1: %2 has no reading %3 (its readings: %4)")
                            .arg(lists.surnames.value(c.code).where(), show(c.code), first,
                                 readings.join(QLatin1Char(' '))));
    } else {
        for (const QString& m : c.mandarin) {
            if (readings.contains(m)) {
                first = m;
                break;
            }
        }
    }
    if (!first.isEmpty()) {
        readings.removeOne(first);
        readings.prepend(first);
    }
    return readings;
}

const QRegularExpression& surnameWord()
{
    static const QRegularExpression re(QStringLiteral("\\bsurnames?\\b"), QRegularExpression::CaseInsensitiveOption);
    return re;
}

} // namespace

Dictionary buildDictionary(const Sources& sources)
{
    const CuratedLists lists = readLists(sources.listFolder);
    const UnihanData unihan = readUnihan(sources.unihanFolder);
    const QHash<char32_t, int> frequencies = readFrequencies(sources.unihanFolder);
    const CharMentions nameChars = readNameChars(sources.listFolder);

    QSet<char32_t> table;
    for (const UnihanChar& c : unihan.chars)
        table.insert(c.code);
    for (const CharMentions* m : {&lists.surnames, &lists.male, &lists.female, &lists.unlucky, &lists.allowed,
                                  &lists.charElementMentions})
        checkInTable(*m, table);
    checkInTable(nameChars, table);

    Dictionary dict;
    dict.rows.reserve(qsizetype(unihan.chars.size() * 11 / 10));
    for (const UnihanChar& c : unihan.chars) {
        const QString word = show(c.code);
        const QStringList readings = orderReadings(c, lists);
        QStringList plains;
        for (const QString& r : readings) {
            const QString p = pinyin::plain(r);
            if (p.isEmpty())
                throw Error(QStringLiteral("Unihan_Readings.txt.bz2: the reading \"%1\" of %2 is not pinyin").arg(r, word));
            plains << p;
        }

        CharNote note;
        note.word = word;
        note.level = levelOf(c.tableNumber);
        note.readings = readings.join(QLatin1Char(' '));
        note.gloss = c.definition;
        note.frequency = frequencyOf(c, frequencies);

        // Element: by meaning where our list names the character, else by
        // its radical, else by the initial of its main reading.
        const QString radicalNumber = QString(c.radical).remove(QLatin1Char('\''));
        if (lists.charElements.contains(c.code)) {
            note.element = lists.charElements.value(c.code);
            note.elementRule = QStringLiteral("list");
        } else if (lists.radicalElements.contains(radicalNumber)) {
            note.element = lists.radicalElements.value(radicalNumber);
            note.elementRule = QStringLiteral("radical ") + unihan.radicalCharacters.value(c.radical);
        } else {
            const QString initial = pinyin::initial(plains.first());
            note.element = lists.initialElements.value(initial);
            note.elementRule = QStringLiteral("initial ") + (initial.isEmpty() ? QStringLiteral("-") : initial);
        }

        if (lists.surnames.contains(c.code))
            note.surnameRule = QStringLiteral("list");
        else if (surnameWord().match(c.definition).hasMatch())
            note.surnameRule = QStringLiteral("gloss");

        if (lists.male.contains(c.code))
            note.sex = QStringLiteral("男");
        else if (lists.female.contains(c.code))
            note.sex = QStringLiteral("女");

        QString word2;
        if (lists.unlucky.contains(c.code))
            note.unluckyRule = QStringLiteral("list");
        else if (!lists.allowed.contains(c.code) && note.sex.isEmpty()
                 && lists.glossIsUnlucky(c.definition, &word2))
            note.unluckyRule = QStringLiteral("gloss: ") + word2;

        const QString radical = unihan.radicalCharacters.value(c.radical);
        for (qsizetype i = 0; i < readings.size(); ++i) {
            WordRow row;
            row.word = word;
            row.py = readings.at(i);
            row.tone = pinyin::tone(row.py);
            row.plain = plains.at(i);
            row.strokes = c.strokes;
            row.surname = note.surnameRule.isEmpty() ? QStringLiteral("0") : QStringLiteral("1");
            row.sex = note.sex;
            row.unlucky = note.unluckyRule.isEmpty() ? QStringLiteral("0") : QStringLiteral("1");
            row.element = note.element;
            row.level = note.level;
            row.frequency = note.frequency;
            row.commonness = analysis::commonnessPoints(row.level, row.frequency);
            row.nameChar = !row.sex.isEmpty() || nameChars.contains(c.code);
            row.sound = analysis::soundCode(row.plain);
            if (row.sound < 0)
                throw Error(QStringLiteral("Unihan_Readings.txt.bz2: the reading \"%1\" of %2 has a final the score "
                                           "does not know (analysis/sound.cpp lists them)")
                                .arg(row.py, word));
            row.remark = QStringLiteral("%1 拼音：%2 部首：%3 笔画：%4 五行：%5")
                             .arg(word, row.py, radical, QString::number(row.strokes), row.element);
            if (!c.definition.isEmpty())
                row.remark += QStringLiteral(" 释义：") + c.definition;
            dict.rows.append(row);
        }
        dict.notes.append(note);
    }
    dict.naming = buildNamingData(sources.unihanFolder, sources.listFolder, unihan);

    // The word list reads its words with the dictionary's readings.
    QHash<QString, QStringList> readings;
    for (const WordRow& r : dict.rows) {
        QStringList& plains = readings[r.word];
        if (!plains.contains(r.plain))
            plains << r.plain;
    }
    dict.badSounds = readBadSounds(sources.listFolder, readings);
    return dict;
}

void writeDataFile(const Dictionary& dictionary, const QString& output,
                   const std::function<void(db::Database&)>& alsoWrite)
{
    const QString tmp = output + QStringLiteral(".tmp");
    QFile::remove(tmp);
    try {
        db::Database d;
        d.create(tmp);
        db::createSchema(d);
        d.exec(QStringLiteral("begin"));
        {
            db::Statement insert = d.prepare(QStringLiteral(
                "insert into tWord(Word, PY, YD, PY1, strokes, fnORln, sex, xiong, wuxing, remark, Xing, level, "
                "freq, commonness, sound, namechar) "
                "values(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '', ?, ?, ?, ?, ?)"));
            for (const WordRow& r : dictionary.rows) {
                insert.bindAll({r.word, r.py, r.tone, r.plain, r.strokes, r.surname, r.sex, r.unlucky,
                                r.element, r.remark, r.level, r.frequency ? QVariant(r.frequency) : QVariant(),
                                r.commonness, r.sound, r.nameChar ? 1 : 0});
                insert.run();
            }
        }
        {
            db::Statement insert = d.prepare(QStringLiteral(
                "insert into tBadSound(reading, word, category, gloss) values(?, ?, ?, ?)"));
            for (const analysis::BadWord& w : dictionary.badSounds) {
                insert.bindAll({w.reading, w.word, w.category, w.gloss});
                insert.run();
            }
        }
        writeNamingData(d, dictionary.naming);
        if (alsoWrite)
            alsoWrite(d);
        // Last: the fingerprint covers every table written above.
        db::writeDictionaryVersion(d, dictionaryVersion);
        d.exec(QStringLiteral("commit"));
        d.close();
    } catch (const db::Error& e) {
        QFile::remove(tmp);
        throw Error(QStringLiteral("cannot write %1: %2").arg(tmp, e.message()));
    } catch (const Error&) {
        QFile::remove(tmp);
        throw;
    }
    // rename() replaces the old file in one step: whoever reads the output
    // sees the old dictionary or the new one, never a part.
    if (std::rename(QFile::encodeName(tmp).constData(), QFile::encodeName(output).constData()) != 0) {
        const QString why = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(tmp);
        throw Error(QStringLiteral("cannot rename %1 to %2: %3").arg(tmp, output, why));
    }
}

void writeReport(const Dictionary& dictionary, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        throw Error(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
    QTextStream out(&file);
    out << "char\tlevel\treadings\telement\telement rule\tsurname\tsex\tunlucky\tgloss\tnaming strokes\tstrokes rule\tfrequency\n";
    for (const CharNote& n : dictionary.notes) {
        out << n.word << '\t' << n.level << '\t' << n.readings << '\t' << n.element << '\t' << n.elementRule << '\t'
            << n.surnameRule << '\t' << n.sex << '\t' << n.unluckyRule << '\t' << n.gloss;
        const NamingStroke s = dictionary.naming.strokes.value(n.word);
        out << '\t' << s.strokes << '\t' << s.explanation << '\t' << n.frequency << '\n';
    }
    if (out.status() != QTextStream::Ok || !file.flush())
        throw Error(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
}

} // namespace dict
