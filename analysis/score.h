#pragma once

#include "elements.h"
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

// A name's score from 0 to 100: the sum of five parts a parent can weigh.
// What the name means comes first: each given character's grade for a
// name (字义, with the reading the name has) and the two characters read
// together (搭配); then how the full name sounds (音律), the 五格 and 三才,
// and whether people can read the characters (常用). A name that sounds
// like a word of bad meaning is held down to at most 10; one that holds a
// character unfit for a name (the mark 凶), or whose two characters make a
// listed word of bad or odd meaning, a brand, a joke or a celebrity's
// name, to at most 20. When the parent has chosen elements from the birth
// time (喜, 忌), the part 生辰 joins them and the other parts count nine
// tenths.
constexpr int meaningMax = 40;   // 字义: 20 a character
constexpr int pairMax = 15;      // 搭配
constexpr int soundMax = 25;     // 音律
constexpr int wugeMax = 10;      // 五格三才
constexpr int commonMax = 10;    // 常用: 5 a character
constexpr int homophoneCap = 10;
constexpr int unluckyCap = 20;
constexpr int pairCap = 20;

// The points of one character's grade (0 to 4) in the part 字义.
int gradePoints(int grade);   // 0, 4, 10, 16, 20
// The part 搭配 of a two-character name: a word of good meaning that both
// characters of good grade make (in the poems, or in the word list), an
// ordinary pair, and a pair that reads oddly (a boy's character with a
// girl's, an everyday word).
constexpr int pairWordPoints = 15;
constexpr int pairPlainPoints = 6;
// Two characters of good grade each in the place names give it (子墨:
// 子 is put first; 文轩: 轩 is put last): the shape of most names parents
// choose today.
constexpr int pairPlacedPoints = 12;
constexpr int pairOddPoints = 0;
// A word of the word list this common in ordinary text (its count in the
// list) is an everyday word, whatever its characters.
constexpr int everydayWordCount = 600;
// A word this common (清洁, 发展, 文明) reads as the word, not as a name:
// the name is held down as a listed pair is.
constexpr int wordCapCount = 1000;
// Rarer entries of the word list are mostly names of things and people.
constexpr int minWordCount = 3;
// The lowest grade of both characters for a word's bonus.
constexpr int pairWordGrade = 3;
// Two characters side by side in this many lines of the poems make a word
// of the poets; fewer is as likely the end of one word and the start of
// the next (怡然|心).
constexpr int poemWordLines = 3;

// The part 生辰, when the parent has chosen the elements that help (喜)
// and those to avoid (忌): a character that brings a preferred element,
// both such characters more, and a loss for every character of an
// element to avoid; the other parts then count nine tenths.
constexpr int birthOnePoints = 6;
constexpr int birthBothPoints = 10;
constexpr int birthAvoidLoss = 5;
constexpr int birthMax = 10;

// Points of one character for being common, 0 to 5: level one of the
// 2013 table 5, level two 4, level three (rare: many people cannot read
// it) 1. Being easy to read helps only a character that suits a name: one
// that seldom fits (grade 0 or 1, or a reading names do not use: 则 为
// 把 说) earns 1 like a rare one, so that an everyday word does not
// climb above a name for being common in text. Written into
// tWord.commonness for each reading.
int commonnessPoints(int level, int grade);

// One character with the reading it has in the name, and the marks of the
// dictionary.
struct CharInfo {
    QString word;
    QString plain;        // reading without tone (PY1)
    int tone = 0;         // 0 to 4
    int level = 0;        // 1 to 3; 0 counts as 3
    int frequency = 0;    // kFrequency 1 to 5, 0 for none (shown, not scored)
    bool unlucky = false; // xiong "1": unfit for a name
    QString sex;          // "男", "女" or empty
    bool nameChar = false; // names often use it (grade 3 or 4)
    int grade = 1;        // 0 to 4, for the character read so (tWord.grade)
    bool nameReading = true;   // names use this reading (tWord.namereading)
    QString meaning;      // in Chinese, from our graded list; may be empty
    QString element;      // 金 木 水 火 土 (tWord.wuxing)
    bool lastOnly = false;   // names put it last (欣然): first, it reads oddly (tWord.lastonly 1)
    bool firstOnly = false;  // names put it first (家豪): last, it reads oddly (tWord.lastonly 2)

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
    // Grids (人格, 地格, 外格, 总格) whose number the table says does not
    // suit a girl ("女子嫌过刚") or a boy: for that sex they count as 半吉
    // at best.
    int harshForGirl = 0;
    int harshForBoy = 0;
};
enum class Sex { None, Boy, Girl };
// The classes' points out of 30 (luckPoints of the four grids and the
// 三才), a grid that does not suit the chosen sex counted as 半吉 at most;
// the part 五格三才 is a third of it.
int wugePoints(const WugeClasses& classes, Sex sex = Sex::None);
int wugePartPoints(const WugeClasses& classes, Sex sex);   // 0 to wugeMax

// The classes of one analysis, as the page "五格" shows them.
WugeClasses wugeClasses(const WuGeAnalysis& a);
// The same from the naming strokes alone (surname and given name of one or
// two characters each, every count at least 1; otherwise not known): what a
// run works out for every stroke count of a second character without a
// whole analysis.
WugeClasses wugeClasses(const QList<int>& surnameStrokes, const QList<int>& givenStrokes, const WuGeTables& tables);
// Whether a meaning of the 81-number table says the number does not suit
// a girl (女子…) or a boy (男子…).
bool meaningWarnsGirls(const QString& meaning);
bool meaningWarnsBoys(const QString& meaning);

// The child's sex as the parent chose it; None weighs no character's mark.
QString otherSexMark(Sex sex);   // the mark that does not fit: "女" for a boy; empty for None

// A word of bad meaning and how it reads.
struct BadWord {
    QString reading;    // readings without tone, joined by blanks: "liu chan"
    QString word;       // 流产
    QString category;   // 疾病, 骂人 ...
    QString gloss;      // 听起来像「流产」
};

// A given name (with a surname, for a full name) held down because of
// what its characters say together: a word of bad or odd literal meaning,
// a brand, a famous joke, a celebrity (tNamePair).
struct HeldPair {
    QString surname;    // empty: with any surname
    QString given;      // 不治, 杨花, 婷 (after 潘)
    QString kind;       // 字面, 品牌, 笑话, 名人; 日常 for a very common word of the word list
    QString note;       // 水性杨花 ...
};

// A two-character word the score knows (tNameWord): from the word list
// (its count in ordinary text and its part of speech) and from the poems
// (how many lines hold its two characters side by side, not in a negative
// context).
struct KnownWord {
    int count = 0;      // 0: not in the word list
    QString tag;        // the word list's part of speech: n, a, v, ...
    int poems = 0;      // lines of the poems
};

// The lists the score reads from the data file besides the characters:
// the words of bad meaning a name can sound like (tBadSound), the pairs
// held down (tNamePair) and the words (tNameWord). The class keeps the
// name it had when it held the words of bad meaning alone, which the
// window still declares; new code says ScoreLists.
class BadSounds {
public:
    void add(const BadWord& word);
    void addHeldPair(const HeldPair& pair);
    void addWord(const QString& word, const KnownWord& known);
    // Reads the three tables; raises db::Error when the data file lacks
    // tBadSound. A data file of an older version without the other two
    // tables scores without them.
    static BadSounds load(db::Database& db);

    QList<BadWord> find(const QString& reading) const { return byReading_.value(reading); }
    // The last syllables x of the words that read "`prefix` x".
    QStringList endingsAfter(const QString& prefix) const { return endings_.value(prefix); }
    qsizetype size() const { return size_; }

    // The held pair for this surname and given name, if any: one listed
    // for the surname, else one listed for any surname.
    std::optional<HeldPair> heldPair(const QString& surname, const QString& given) const;
    // The second characters x whose given name "`first` x" is held down
    // with `surname` (or with any surname).
    QStringList heldSeconds(const QString& surname, const QString& first) const;
    KnownWord word(const QString& pair) const { return words_.value(pair); }
    // The second characters of the known words that start with `first`.
    QStringList wordsAfter(const QString& first) const { return wordsAfter_.value(first); }

private:
    QHash<QString, QList<BadWord>> byReading_;
    QHash<QString, QStringList> endings_;
    qsizetype size_ = 0;
    QHash<QString, HeldPair> held_;   // surname + "|" + given
    QHash<QString, QStringList> heldAfter_;   // surname + "|" + first -> seconds
    QHash<QString, KnownWord> words_;
    QHash<QString, QStringList> wordsAfter_;
};
using ScoreLists = BadSounds;

// What a word of two name characters does for the part 搭配.
enum class PairKind { Plain, Placed, Word, Everyday, MixedSex, LastFirst, FirstLast };
// tWord.lastonly: where names put a character (last-chars.txt,
// first-chars.txt); 0 or null for either place.
constexpr int placeLast = 1;
constexpr int placeFirst = 2;
PairKind pairKind(const CharInfo& first, const CharInfo& second, const KnownWord& word);
int pairPoints(PairKind kind);
// Whether a word of the word list counts as an everyday word: frequent in
// ordinary text, or of a part of speech names do not take (verbs,
// adverbs, pronouns, numbers ...).
bool isEverydayWord(const KnownWord& word);
// Whether a known word is one whose meaning a name may take: a word of the
// poets, or a word of the list that is neither everyday nor a place name.
bool isWordOfMeaning(const KnownWord& word);

// The part's points, -10 to 10, for the given characters' elements and
// the elements the parent chose from the birth time (生辰分字's preference:
// 喜 preferred, 忌 avoided). Its strict choice changes the run's boxes, not
// the score: the characters it keeps still earn the part.
int birthPoints(const QList<CharInfo>& given, const ElementPreference& birth);
// The total with the part 生辰: the other parts nine tenths, never below 0.
int withBirth(int sum, int birthPoints);

struct NameInput {
    QList<CharInfo> surname;   // one or two characters
    QList<CharInfo> given;     // one or two characters
    WugeClasses wuge;
    Sex sex = Sex::None;
    ElementPreference birth = {};   // none chosen (empty) leaves the part 生辰 out
};

struct ScorePart {
    QString title;   // 字义, 搭配, 音律, 谐音, 五格三才, 常用, 生辰
    int points = 0;
    int max = 0;     // 0 for a part that only caps the score (谐音)
    QString why;     // one line in Chinese
    QString line() const;   // "音律 24/25：……"
};

struct Score {
    int total = 0;        // 0 to 100, after the caps
    int sum = 0;          // the parts added up (生辰 weighed in), before the caps
    QList<ScorePart> parts;
    QList<BadWord> soundsLike;   // the words of bad meaning the name sounds like
    std::optional<HeldPair> held;   // the pair list's reason to hold the name down
    QStringList lines() const;   // "评分 72" and one line per part
};

// The readings of a full name that are looked up in the word list: the
// whole name, the surname with the first character, the two characters of
// the given name (each once).
QList<QList<Spoken>> checkedReadings(const QList<Spoken>& surname, const QList<Spoken>& given);

Score scoreName(const NameInput& name, const ScoreLists& lists);

// Every part of the score that depends on the characters' readings and
// the surname, for the generator to reuse.
int tonePenalty(const QList<Spoken>& fullName);
int pairPenalty(const QList<Spoken>& fullName, int givenStart);
int charMeaningPoints(const CharInfo& c, Sex sex);   // one character's share of 字义
int meaningPoints(const QList<CharInfo>& given, Sex sex);

// The current row of a query over tWord ("select * from tword ...", as a
// run's selection of first characters).
CharInfo charInfoOf(const db::Query& row);

// The dictionary's row of `word` read `py` (with tone mark); an empty
// CharInfo (no word) when there is none.
CharInfo lookUpChar(db::Database& db, const QString& word, const QString& py);

// The readings (with tone marks) that given names use for `word`, in the
// dictionary's order: one for most characters, several for a few (乐 lè
// yuè); every reading of a character the graded list does not name.
// Empty for a character the dictionary lacks.
QStringList nameReadings(db::Database& db, const QString& word);

// The characters of a name row of tName: its Name, split by the readings
// its PY joins. Characters whose reading cannot be found are left out.
QList<CharInfo> lookUpName(db::Database& db, const QString& name, const QString& py);

// The characters of a text with their main readings (each one's first row
// of tWord), as a typed surname is read; characters the dictionary lacks
// are left out. A given name typed without readings is better read with
// its name readings (lookUpNameReadings).
QList<CharInfo> lookUpMainReadings(db::Database& db, const QString& text);
// The characters of a text, each with the first reading names use.
QList<CharInfo> lookUpNameReadings(db::Database& db, const QString& text);

} // namespace analysis
