#pragma once

#include "lists.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace dict {

inline const QString gradesFile = QStringLiteral("name-grades.txt");

// One line of the graded list of name characters.
struct GradeLine {
    int grade = 1;          // 0 (not for a name) to 4 (loved in names)
    QString sex;            // "男", "女" or empty
    QStringList readings;   // the readings names use, with tone marks
    QString meaning;        // short meaning in Chinese; empty when the line gives "-"
    Mention where;
};

// The grade a character without a line has: one that seldom fits.
constexpr int ungradedGrade = 1;

// Reads name-grades.txt from `folder`: "字<TAB>等级<TAB>性别<TAB>名用读音<TAB>释义".
// A line with another number of fields, a grade outside 0–4, a sex other
// than 男, 女 or -, no reading, a field that is not Chinese where it must
// be, or a character listed twice raises dict::Error naming file and line.
// Whether the character and its readings are the table's is checked by
// the builder, which knows the table.
QHash<char32_t, GradeLine> readGrades(const QString& folder);

} // namespace dict
