#pragma once

#include <QList>
#include <QString>

// The two tables of the five-grid analysis, kept as lists in dict/: the
// class and meaning of each number 1 to 81, and of each of the 125
// combinations of elements of 天格, 人格 and 地格 (三才).
namespace dict {

inline const QString numberListFile = QStringLiteral("wuge-numbers.txt");
inline const QString sanCaiListFile = QStringLiteral("wuge-sancai.txt");

// The classes, best first.
inline const QStringList luckClasses{QStringLiteral("大吉"), QStringLiteral("吉"), QStringLiteral("半吉"),
                                     QStringLiteral("凶")};

struct NumberMeaning {
    int number = 0;
    QString luck;      // one of luckClasses
    QString meaning;
};

struct SanCaiMeaning {
    QString elements;  // 天 人 地: "木火土"
    QString luck;
    QString meaning;
};

struct WuGeLists {
    QList<NumberMeaning> numbers;    // 1 to 81 in order
    QList<SanCaiMeaning> sanCai;     // all 125
};

// Reads both lists. A missing file, a malformed line, a number or a
// combination given twice or left out raises dict::Error naming file and
// line.
WuGeLists readWuGeLists(const QString& folder);

} // namespace dict
