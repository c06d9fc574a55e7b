#pragma once

#include "naming.h"
#include "analysis/score.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <functional>

namespace db {
class Database;
}

namespace dict {

// The dictionary's release number, written into every data file built.
// Raise it in a release whose dictionary differs from the last release's:
// a program refuses a user's file whose number is higher than that of the
// dictionary installed with it. Between releases, a changed dictionary
// reaches users' files by its fingerprint, without raising the number.
constexpr int dictionaryVersion = 1;

// Where the builder finds its input.
struct Sources {
    QString unihanFolder;   // the Unihan files (Debian: /usr/share/unicode)
    QString listFolder;     // our curated lists
    QString wordsFile = {}; // the word list (jieba's dict.txt); empty: no words
};

// One row of tWord: one reading of one character.
struct WordRow {
    QString word;
    QString py;        // with tone mark
    int tone = 0;      // 1-4, 0 neutral
    QString plain;     // ASCII, ü as v
    int strokes = 0;
    QString surname;   // "1" or "0"
    QString sex;       // "男", "女" or empty
    QString unlucky;   // "1" or "0"
    QString element;   // 金 木 水 火 土
    QString remark;
    int level = 0;     // 1, 2 or 3: the character's level in the 2013 table
    int frequency = 0; // kFrequency 1-5, 0 for none
    int commonness = 0;   // points for being common (analysis::commonnessPoints)
    int sound = 0;     // initial and final of the toneless reading as one number (analysis::soundCode)
    bool nameChar = false;   // names often use it: grade 3 or 4
    int grade = 1;     // the character's grade for this reading: its own when names read it so, else at most 1
    bool nameReading = true;   // names read the character so
    QString meaning;   // in Chinese, from name-grades.txt; may be empty
    int place = 0;     // where names put it: analysis::placeLast (last-chars.txt), placeFirst (first-chars.txt), 0
};

// How the marks of one character were decided, for whoever reviews the lists.
struct CharNote {
    QString word;
    int level = 0;
    QString readings;
    QString element, elementRule;
    QString surnameRule;   // empty when not a surname
    QString sex;
    int grade = 1;
    QString gradeRule;     // "list" or "ungraded"
    QString nameReadings;
    QString unluckyRule;   // empty when acceptable
    QString gloss;
    int frequency = 0;
};

struct Dictionary {
    QList<WordRow> rows;     // characters in table order, each one's main reading first
    QList<CharNote> notes;   // one per character
    NamingData naming;       // naming strokes, the 81 numbers, the 三才
    QList<analysis::BadWord> badSounds;   // bad-sounds.txt, read with the rows' readings
    QList<analysis::HeldPair> heldPairs;  // name-pairs.txt
    QHash<QString, analysis::KnownWord> words;   // the word list's words of two name characters
    QSet<char32_t> negations;             // negations.txt
    QSet<char32_t> badMeaning;            // unlucky.txt: death, illness, crime ...
};

// The characters that make a neighbour's context in a poem negative: the
// negations and the characters of bad meaning (unlucky.txt). Particles,
// though unfit for names, do not: 桃之夭夭 stays a fine line.
QSet<char32_t> darkCharacters(const Dictionary& dictionary);

// Reads Unihan and the lists and applies the rules. Any fault of the input
// raises dict::Error with a message naming the file.
Dictionary buildDictionary(const Sources& sources);

// Writes a complete data file: the schema, tWord, tBadSound, tNamePair,
// tNameWord (the word list's words) and the 五格 tables filled, every
// other table empty. It is written beside `output` under a temporary name and renamed
// over `output` only when complete. `alsoWrite`, when given, fills more
// tables (the poetry) in the same transaction, after tWord.
void writeDataFile(const Dictionary& dictionary, const QString& output,
                   const std::function<void(db::Database&)>& alsoWrite = {});

// Adds the poems' side-by-side pairs (poem lines that hold them) to
// tNameWord, for the pairs of two characters of grade 2 or more.
void writePoemPairs(db::Database& d, const Dictionary& dictionary, const QHash<QString, int>& pairs);

// A tab-separated table of every character and the rule behind each mark.
void writeReport(const Dictionary& dictionary, const QString& path);

} // namespace dict
