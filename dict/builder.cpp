/*
 * Turns the Unihan data and the curated lists into a Dictionary, then writes it to a database file
 * and to a tab-separated report. buildDictionary first checks that every list names only
 * characters of the table, and only readings those characters have. It then makes one CharNote for
 * each character and one WordRow for each of its readings, recording beside each mark (element,
 * surname, grade, unlucky) the rule that decided it. Words of bad sound, held name pairs,
 * negations and the word list are added after that. writeDataFile writes every part in one
 * transaction to a .tmp file, puts the version fingerprint in last, and renames the file over the
 * output.
 */
#include "builder.h"

#include "badsounds.h"
#include "characters.h"
#include "error.h"
#include "frequency.h"
#include "grades.h"
#include "lists.h"
#include "namepairs.h"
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

// Levels follow the character's number in the table: 3500 gives level 1, 3501 gives 2, and 6501
// gives 3.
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
    // Each mention maps a character to where a list names it, so the error can point to that file
    // and line.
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
    // Starts from the table's order; at most one reading is moved to the front, and the rest keep
    // their relative order.
    QStringList readings = c.readings;
    QString first;
    // A reading the surname list gives wins over Unihan's, and it must be one of the table's
    // readings, or the build stops.
    if (lists.surnameReadings.contains(c.code)) {
        first = lists.surnameReadings.value(c.code);
        if (!readings.contains(first))
            throw Error(QStringLiteral("%1: %2 has no reading %3 (its readings: %4)")
                            .arg(lists.surnames.value(c.code).where(), show(c.code), first,
                                 readings.join(QLatin1Char(' '))));
    } else {
        // Takes the first customary reading that is also a table reading; if none of them is, the
        // table's order stays as it is.
        for (const QString& m : c.mandarin) {
            if (readings.contains(m)) {
                first = m;
                break;
            }
        }
    }
    if (!first.isEmpty()) {
        // Moves the chosen reading to the front: the readings a, b, c with c chosen become c, a,
        // b.
        readings.removeOne(first);
        readings.prepend(first);
    }
    return readings;
}

const QRegularExpression& surnameWord()
{
    // Matches "surname" or "surnames" as whole words in any case; the expression is compiled once
    // and then reused.
    static const QRegularExpression re(QStringLiteral("\\bsurnames?\\b"), QRegularExpression::CaseInsensitiveOption);
    return re;
}

} // namespace

Dictionary buildDictionary(const Sources& sources)
{
    const CuratedLists lists = readLists(sources.listFolder);
    const UnihanData unihan = readUnihan(sources.unihanFolder);
    const QHash<char32_t, int> frequencies = readFrequencies(sources.unihanFolder);
    const QHash<char32_t, GradeLine> grades = readGrades(sources.listFolder);
    const CharMentions lastChars = readCharList(sources.listFolder, lastCharsFile);
    const CharMentions firstChars = readCharList(sources.listFolder, firstCharsFile);
    // A character in both the first-character and the last-character lists is refused, so the
    // place given at row.place is never ambiguous.
    for (auto it = firstChars.cbegin(); it != firstChars.cend(); ++it) {
        if (lastChars.contains(it.key()))
            throw Error(QStringLiteral("%1: %2 is also in %3: a character has one place")
                            .arg(it->where(), QString::fromUcs4(&it.key(), 1), lastChars.value(it.key()).where()));
    }

    // The table's characters, and their readings in the table's order, which the checks below
    // compare against.
    QSet<char32_t> table;
    QHash<char32_t, QStringList> tableReadings;
    for (const UnihanChar& c : unihan.chars) {
        table.insert(c.code);
        tableReadings.insert(c.code, c.readings);
    }
    for (const CharMentions* m : {&lists.surnames, &lists.unlucky, &lists.allowed, &lists.charElementMentions, &lastChars,
                                  &firstChars})
        checkInTable(*m, table);
    // The graded list: its characters are the table's, and so are the
    // readings it gives them.
    for (auto it = grades.cbegin(); it != grades.cend(); ++it) {
        if (!table.contains(it.key()))
            throw Error(QStringLiteral("%1: %2 is not one of the characters of the 2013 table")
                            .arg(it.value().where.where(), show(it.key())));
        // Every name reading the graded list gives must be one of the character's readings in the
        // table.
        for (const QString& r : it.value().readings) {
            if (!tableReadings.value(it.key()).contains(r))
                throw Error(QStringLiteral("%1: %2 has no reading %3 (its readings: %4)")
                                .arg(it.value().where.where(), show(it.key()), r,
                                     tableReadings.value(it.key()).join(QLatin1Char(' '))));
        }
    }

    Dictionary dict;
    // Room for about 1.1 rows per character, since most characters have one reading.
    dict.rows.reserve(qsizetype(unihan.chars.size() * 11 / 10));
    for (const UnihanChar& c : unihan.chars) {
        const QString word = show(c.code);
        const QStringList readings = orderReadings(c, lists);
        QStringList plains;
        for (const QString& r : readings) {
            // plain drops the tone; an empty result means the reading is not pinyin, and the build
            // stops.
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
            // The readings were reordered, so plains.first() is the main reading's toneless form;
            // a reading with no initial is shown as "-".
            const QString initial = pinyin::initial(plains.first());
            note.element = lists.initialElements.value(initial);
            note.elementRule = QStringLiteral("initial ") + (initial.isEmpty() ? QStringLiteral("-") : initial);
        }

        if (lists.surnames.contains(c.code))
            note.surnameRule = QStringLiteral("list");
        else if (surnameWord().match(c.definition).hasMatch())
            note.surnameRule = QStringLiteral("gloss");

        // The graded list decides for the characters it names: their sex,
        // grade and name readings, and grade 0 is the mark 凶. A character
        // it does not name (of level two or three) seldom fits a name, and
        // is unlucky by unlucky.txt or by its English gloss.
        const bool graded = grades.contains(c.code);
        // For a character the graded list does not name, this is a default GradeLine, so g.meaning
        // stays at its default for its rows.
        const GradeLine g = grades.value(c.code);
        QString word2;
        if (graded) {
            note.sex = g.sex;
            note.grade = g.grade;
            note.gradeRule = QStringLiteral("list");
            note.nameReadings = g.readings.join(QLatin1Char(' '));
            if (g.grade == 0)
                note.unluckyRule = QStringLiteral("grade 0");
        } else {
            note.grade = ungradedGrade;
            note.gradeRule = QStringLiteral("ungraded");
            note.nameReadings = readings.join(QLatin1Char(' '));
            if (lists.unlucky.contains(c.code))
                note.unluckyRule = QStringLiteral("list");
            else if (!lists.allowed.contains(c.code) && lists.glossIsUnlucky(c.definition, &word2))
                note.unluckyRule = QStringLiteral("gloss: ") + word2;
        }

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
            // Every reading of an ungraded character counts as a name reading; a graded
            // character's reading counts only if the list gives it.
            row.nameReading = !graded || g.readings.contains(row.py);
            // A reading that is not a name reading cannot rank above ungraded characters: its
            // grade is cut to ungradedGrade when it is higher, and stays as it is when it is
            // lower.
            row.grade = row.nameReading ? note.grade : std::min(note.grade, ungradedGrade);
            // Only readings of grade 3 or more count as name characters.
            row.nameChar = row.grade >= 3;
            row.commonness = analysis::commonnessPoints(row.level, row.grade);
            row.meaning = g.meaning;
            // The last-character list is checked first, but the check at the top ensures no
            // character is in both lists; a character in neither list gets 0.
            row.place = lastChars.contains(c.code) ? analysis::placeLast
                : firstChars.contains(c.code)     ? analysis::placeFirst
                                                  : 0;
            // A negative code means the reading's final is not known to the score, and the build
            // stops.
            row.sound = analysis::soundCode(row.plain);
            if (row.sound < 0)
                throw Error(QStringLiteral("Unihan_Readings.txt.bz2: the reading \"%1\" of %2 has a final the score "
                                           "does not know (analysis/sound.cpp lists them)")
                                .arg(row.py, word));
            row.remark = QStringLiteral("%1 拼音：%2 部首：%3 笔画：%4 五行：%5")
                             .arg(word, row.py, radical, QString::number(row.strokes), row.element);
            // The meaning a parent reads first is ours, in Chinese;
            // Unihan's English follows it.
            if (!row.meaning.isEmpty())
                row.remark += QStringLiteral(" 释义：") + row.meaning;
            // Unihan's English gloss is labelled 释义 when no Chinese meaning is given, and 英文 when
            // one comes before it.
            if (!c.definition.isEmpty())
                row.remark += (row.meaning.isEmpty() ? QStringLiteral(" 释义：") : QStringLiteral(" 英文：")) + c.definition;
            dict.rows.append(row);
        }
        dict.notes.append(note);
    }
    dict.naming = buildNamingData(sources.unihanFolder, sources.listFolder, unihan);

    // The word list reads its words with the dictionary's readings.
    QHash<QString, QStringList> readings;
    // Each character's distinct toneless readings, in row order, so the main reading comes first,
    // which readBadSounds takes as the default reading.
    for (const WordRow& r : dict.rows) {
        QStringList& plains = readings[r.word];
        if (!plains.contains(r.plain))
            plains << r.plain;
    }
    dict.badSounds = readBadSounds(sources.listFolder, readings);
    dict.heldPairs = readNamePairs(sources.listFolder, table);
    dict.negations = readNegations(sources.listFolder, table);
    // Every character of unlucky.txt counts as having a bad meaning, whether it is graded or not.
    for (auto it = lists.unlucky.cbegin(); it != lists.unlucky.cend(); ++it)
        dict.badMeaning.insert(it.key());
    if (!sources.wordsFile.isEmpty()) {
        // Only words of two characters that may stand in a name matter,
        // and everyday words, which hold a name down whatever its
        // characters.
        QSet<char32_t> keep, all;
        // keep holds the characters of grade 2 or more; all holds every character of the
        // dictionary.
        for (const CharNote& n : dict.notes) {
            all.insert(n.word.toUcs4().first());
            if (n.grade >= 2)
                keep.insert(n.word.toUcs4().first());
        }
        dict.words = readWordList(sources.wordsFile, keep);
        // The word list is read a second time with every character allowed, and only words counted
        // at least everydayWordCount times are added.
        for (auto [word, known] : readWordList(sources.wordsFile, all).asKeyValueRange()) {
            if (known.count >= analysis::everydayWordCount)
                dict.words.insert(word, known);
        }
    }
    return dict;
}

// Union of the two sets, so a character that is in both appears once.
QSet<char32_t> darkCharacters(const Dictionary& dictionary) { return dictionary.negations + dictionary.badMeaning; }

void writePoemPairs(db::Database& d, const Dictionary& dictionary, const QHash<QString, int>& pairs)
{
    // Grade of each character; a character that is not in the dictionary reads as 0, so any pair
    // that holds one is skipped.
    QHash<QString, int> grade;
    for (const CharNote& n : dictionary.notes)
        grade.insert(n.word, n.grade);
    db::Statement insert = d.prepare(QStringLiteral(
        "insert into tNameWord(Word, Poems) values(?, ?) on conflict(Word) do update set Poems = excluded.Poems"));
    for (auto it = pairs.cbegin(); it != pairs.cend(); ++it) {
        const QList<uint> chars = it.key().toUcs4();
        // Only keys of exactly two code points are pairs; longer or shorter keys are skipped.
        if (chars.size() != 2)
            continue;
        const char32_t a = chars.at(0), b = chars.at(1);
        if (grade.value(QString::fromUcs4(&a, 1)) < 2 || grade.value(QString::fromUcs4(&b, 1)) < 2)
            continue;
        insert.bindAll({it.key(), it.value()});
        insert.run();
    }
}

void writeDataFile(const Dictionary& dictionary, const QString& output,
                   const std::function<void(db::Database&)>& alsoWrite)
{
    const QString tmp = output + QStringLiteral(".tmp");
    // Any .tmp file left by an earlier run is removed first, so the create below starts from
    // nothing.
    QFile::remove(tmp);
    try {
        db::Database d;
        d.create(tmp);
        db::createSchema(d);
        d.exec(QStringLiteral("begin"));
        {
            db::Statement insert = d.prepare(QStringLiteral(
                "insert into tWord(Word, PY, YD, PY1, strokes, fnORln, sex, xiong, wuxing, remark, Xing, level, "
                "freq, commonness, sound, namechar, grade, namereading, meaning, lastonly) "
                "values(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '', ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
            // Xing is written as an empty text for every row; a frequency of 0 is written as null
            // rather than 0.
            for (const WordRow& r : dictionary.rows) {
                insert.bindAll({r.word, r.py, r.tone, r.plain, r.strokes, r.surname, r.sex, r.unlucky,
                                r.element, r.remark, r.level, r.frequency ? QVariant(r.frequency) : QVariant(),
                                r.commonness, r.sound, r.nameChar ? 1 : 0, r.grade, r.nameReading ? 1 : 0,
                                r.meaning, r.place});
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
        {
            db::Statement insert = d.prepare(QStringLiteral(
                "insert into tNamePair(Surname, Given, Kind, Note) values(?, ?, ?, ?)"));
            for (const analysis::HeldPair& p : dictionary.heldPairs) {
                insert.bindAll({p.surname, p.given, p.kind, p.note});
                insert.run();
            }
        }
        {
            db::Statement insert = d.prepare(QStringLiteral("insert into tNameWord(Word, Count, Tag) values(?, ?, ?)"));
            for (auto it = dictionary.words.cbegin(); it != dictionary.words.cend(); ++it) {
                insert.bindAll({it.key(), it.value().count, it.value().tag});
                insert.run();
            }
        }
        // The naming data and any extra tables the caller writes go into the same transaction,
        // before the fingerprint is taken.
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
        // errno is read straight after the rename fails, before the remove below can change it.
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
    out << "char\tlevel\treadings\telement\telement rule\tsurname\tsex\tunlucky\tgloss\tnaming strokes\tstrokes rule\tfrequency"
           "\tgrade\tgrade rule\tname readings\n";
    for (const CharNote& n : dictionary.notes) {
        out << n.word << '\t' << n.level << '\t' << n.readings << '\t' << n.element << '\t' << n.elementRule << '\t'
            << n.surnameRule << '\t' << n.sex << '\t' << n.unluckyRule << '\t' << n.gloss;
        // A character with no entry in the naming strokes gets a default NamingStroke in its
        // columns.
        const NamingStroke s = dictionary.naming.strokes.value(n.word);
        out << '\t' << s.strokes << '\t' << s.explanation << '\t' << n.frequency << '\t' << n.grade << '\t'
            << n.gradeRule << '\t' << n.nameReadings << '\n';
    }
    // Both the stream's status and the flush are checked, so a failed write is reported rather
    // than lost; the file is closed when it goes out of scope.
    if (out.status() != QTextStream::Ok || !file.flush())
        throw Error(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
}

} // namespace dict
