#pragma once

#include <QDate>
#include <QList>
#include <QString>

// A report on the names of a shortlist, to print or to share (PDF, CSV,
// paper). Plain values in, a file or pages out: the caller fills these from
// its analyses, so the report knows no database and no particular score.
namespace report {

// One part of the score. A part whose maximum is 0 only caps the total (a
// name that sounds like a word of bad meaning, say): it is shown as text,
// never as a bar.
struct ScorePart {
    QString title;     // 常用, 音律, 五格三才 …
    int points = 0;
    int max = 0;
    QString note;      // why, one line in Chinese; may be empty
};

// One row of the 五格 table.
struct GridRow {
    QString grid;      // 天格 … 总格
    int number = 0;
    QString element;   // 木 …
    QString luck;      // 大吉, 吉, 半吉, 凶
    QString meaning;   // one line
};

struct WuGe {
    QList<GridRow> grids;   // empty when the name has no 五格 (then `summary` says why)
    QString sanCai;         // 木火土
    QString sanCaiLuck;     // 吉 …
    QString sanCaiMeaning;  // one line; may be empty
    QString summary;        // 五格：4 吉 1 凶；三才：木火土 吉
};

// A character of the given name and what it means.
struct CharMeaning {
    QString character;
    QString meaning;
};

// How many of the name's characters belong to one element (for the bars).
struct ElementCount {
    QString element;   // 金, 木, 水, 火, 土
    int count = 0;
};

// Whether a name brings the elements chosen in 生辰分字.
enum class Fit { NotChosen, Yes, No };

struct NameEntry {
    QString fullName;                  // 张思睿
    QString pinyin;                    // zhāng sī ruì
    QList<CharMeaning> meanings;       // each character of the given name
    int total = 0;                     // the score, 0 to 100
    QList<ScorePart> parts;
    WuGe wuge;
    QString elements;                  // the characters' elements as the table shows them
    QList<ElementCount> elementCounts;
    Fit fit = Fit::NotChosen;
    QString fitNote;                   // what it brings or lacks: "带来 水"; may be empty
    QString sourceTitle;               // book·title, when the name came from a poem
    QString sourceLine;                // the line
};

struct Report {
    QString surname;
    QDate date;
    QString birthProposal;   // "按生辰：喜 水、木"; empty when no birth time was chosen
    QList<NameEntry> names;  // only names: a line of the shortlist that is not one is left out
};

// "是", "否", "未选生辰", followed by the note when there is one.
QString fitText(Fit fit, const QString& note = QString());

} // namespace report
