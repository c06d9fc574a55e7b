#pragma once

#include <QHash>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace dict {

// Where a list names a character: "male.txt:12".
struct Mention {
    QString file;
    int line = 0;
    QString where() const { return QStringLiteral("%1:%2").arg(file).arg(line); }
};

using CharMentions = QHash<char32_t, Mention>;

// The curated lists kept beside the builder. Each file starts with a header
// that says what it holds and the rule behind it.
struct CuratedLists {
    CharMentions surnames;                        // surnames.txt
    QHash<char32_t, QString> surnameReadings;     // "单(shàn)": the reading used as a surname
    CharMentions unlucky;                         // unlucky.txt
    CharMentions allowed;                         // allowed.txt: never unlucky
    QStringList glossWords;                       // unlucky-glosses.txt
    QRegularExpression glossRule;                 // the words as one pattern
    QHash<char32_t, QString> charElements;        // element-chars.txt
    CharMentions charElementMentions;
    QHash<QString, QString> radicalElements;      // element-radicals.txt: "167" -> "金"
    QHash<QString, QString> initialElements;      // element-initials.txt: "zh" -> "金", "" -> "土"

    // Whether an English gloss holds one of the unlucky words.
    bool glossIsUnlucky(const QString& gloss, QString* word = nullptr) const;
};

inline const QStringList listFiles{
    QStringLiteral("surnames.txt"),      QStringLiteral("unlucky.txt"),
    QStringLiteral("allowed.txt"),       QStringLiteral("unlucky-glosses.txt"),
    QStringLiteral("element-chars.txt"), QStringLiteral("element-radicals.txt"),
    QStringLiteral("element-initials.txt"),
};

inline const QStringList elements{QStringLiteral("金"), QStringLiteral("木"), QStringLiteral("水"),
                                  QStringLiteral("火"), QStringLiteral("土")};

// Reads every list from `folder`. A missing file, a line it cannot read, a
// character listed as unlucky and as never unlucky, or given two elements
// raises dict::Error naming file and line. (The sex of name characters
// comes with their grades: grades.h.)
CuratedLists readLists(const QString& folder);

// Reads a plain list of characters (unlucky.txt, last-chars.txt,
// first-chars.txt): every
// Chinese character of its lines; anything else raises dict::Error naming
// file and line.
CharMentions readCharList(const QString& folder, const QString& name);

} // namespace dict
