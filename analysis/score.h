#pragma once

#include "sound.h"
#include "wuge.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace db {
class Database;
class Query;
}

namespace analysis {

struct WuGeAnalysis;
class WuGeTables;

// A name's score from 0 to 100: the sum of four parts a parent can weigh
// (common characters 30, sound 30, 五格 and 三才 30, meaning 10), held
// down to at most 10 when the name sounds like a word of bad meaning and
// to at most 20 when it holds an unlucky character.
constexpr int commonMax = 30;
constexpr int soundMax = 30;
constexpr int wugeMax = 30;
constexpr int meaningMax = 10;
constexpr int homophoneCap = 10;
constexpr int unluckyCap = 20;
// The part 字义, per character of the given name (a one-character name
// counts its character twice): a character names often use earns 5, any
// other 2, one marked for the other sex than the chosen one 0.
constexpr int nameCharPoints = 5;
constexpr int plainCharPoints = 2;

// Points of one character for being common, 0 to 15: level one of the 2013
// table 12 to 15, level two 7 to 9, level three 1 or 3; within a level the
// more often the character is used (Unihan's kFrequency, 1 the most
// frequent, 0 for none) the more points. Written into tWord.commonness.
int commonnessPoints(int level, int frequency);

// One character with the reading it has in the name, and the marks of the
// dictionary.
struct CharInfo {
    QString word;
    QString plain;        // reading without tone (PY1)
    int tone = 0;         // 0 to 4
    int level = 0;        // 1 to 3; 0 counts as 3
    int frequency = 0;    // kFrequency 1 to 5, 0 for none
    bool unlucky = false; // xiong "1"
    QString sex;          // "男", "女" or empty
    bool nameChar = false; // names often use it (tWord.namechar): a sex mark, or name-chars.txt

    Spoken spoken() const { return {word, plain, tone}; }
};

// The classes of the 81 numbers and of the 三才 (analysis::Luck), as the
// 五格 analysis computes them for a full name.
int luckPoints(Luck luck);   // 大吉 6, 吉 5, 半吉 3, 凶 0

struct WugeClasses {
    Luck ren = Luck::Ji;     // 人格
    Luck di = Luck::Ji;      // 地格
    Luck wai = Luck::Ji;     // 外格
    Luck zong = Luck::Ji;    // 总格
    Luck sancai = Luck::Ji;  // 三才
    // False when the 五格 cannot be worked out (a character without naming
    // strokes, a data file without the tables): the part then earns
    // nothing, and its line says so.
    bool known = true;
};
int wugePoints(const WugeClasses& classes);

// The classes of one analysis, as the page "五格" shows them.
WugeClasses wugeClasses(const WuGeAnalysis& a);
// The same from the naming strokes alone (surname and given name of one or
// two characters each, every count at least 1; otherwise not known): what a
// run works out for every stroke count of a second character without a
// whole analysis.
WugeClasses wugeClasses(const QList<int>& surnameStrokes, const QList<int>& givenStrokes, const WuGeTables& tables);

// The child's sex as the parent chose it; None weighs no character's mark.
enum class Sex { None, Boy, Girl };
QString otherSexMark(Sex sex);   // the mark that does not fit: "女" for a boy; empty for None

// A word of bad meaning and how it reads.
struct BadWord {
    QString reading;    // readings without tone, joined by blanks: "liu chan"
    QString word;       // 流产
    QString category;   // 疾病, 骂人 ...
    QString gloss;      // 听起来像「流产」
};

// The list of words of bad meaning (tBadSound), by reading.
class BadSounds {
public:
    void add(const BadWord& word);
    // Reads tBadSound; raises db::Error when the data file has no such table.
    static BadSounds load(db::Database& db);

    QList<BadWord> find(const QString& reading) const { return byReading_.value(reading); }
    // The last syllables x of the words that read "`prefix` x".
    QStringList endingsAfter(const QString& prefix) const { return endings_.value(prefix); }
    qsizetype size() const { return size_; }

private:
    QHash<QString, QList<BadWord>> byReading_;
    QHash<QString, QStringList> endings_;
    qsizetype size_ = 0;
};

struct NameInput {
    QList<CharInfo> surname;   // one or two characters
    QList<CharInfo> given;     // one or two characters
    WugeClasses wuge;
    Sex sex = Sex::None;
};

struct ScorePart {
    QString title;   // 常用, 音律, 谐音, 五格三才, 字义
    int points = 0;
    int max = 0;     // 0 for a part that only caps the score (谐音)
    QString why;     // one line in Chinese
    QString line() const;   // "音律 24/30：……"
};

struct Score {
    int total = 0;        // 0 to 100, after the caps
    int sum = 0;          // the parts added up, before the caps
    QList<ScorePart> parts;
    QList<BadWord> soundsLike;   // the words of bad meaning the name sounds like
    QStringList lines() const;   // "评分 72" and one line per part
};

// The readings of a full name that are looked up in the word list: the
// whole name, the surname with the first character, the two characters of
// the given name (each once).
QList<QList<Spoken>> checkedReadings(const QList<Spoken>& surname, const QList<Spoken>& given);

Score scoreName(const NameInput& name, const BadSounds& badSounds);

// Every part of the score that depends on the characters' readings and
// the surname, for the generator to reuse.
int tonePenalty(const QList<Spoken>& fullName);
int pairPenalty(const QList<Spoken>& fullName, int givenStart);
int meaningPoints(const QList<CharInfo>& given, Sex sex);
int charMeaningPoints(const CharInfo& c, Sex sex);   // one character's share of it

// The current row of a query over tWord ("select * from tword ...", as a
// run's selection of first characters).
CharInfo charInfoOf(const db::Query& row);

// The dictionary's row of `word` read `py` (with tone mark); an empty
// CharInfo (no word) when there is none.
CharInfo lookUpChar(db::Database& db, const QString& word, const QString& py);

// The characters of a name row of tName: its Name, split by the readings
// its PY joins. Characters whose reading cannot be found are left out.
QList<CharInfo> lookUpName(db::Database& db, const QString& name, const QString& py);

// The characters of a text with their main readings (each one's first row
// of tWord), as a typed surname is read; characters the dictionary lacks
// are left out.
QList<CharInfo> lookUpMainReadings(db::Database& db, const QString& text);

} // namespace analysis
