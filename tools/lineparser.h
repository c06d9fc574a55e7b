#pragma once

#include <QString>
#include <QVariantList>
#include <optional>

namespace tools {

// The five importers of the page "测试", named after the table each fills.
enum class Target { TnewWord, TWordDesc, TWordDesc2, TWordDesc3, TwordDiao };

// The values of one line's row, in the order of the columns of
// insertStatement(), or why the line cannot give a row.
struct Row {
    QVariantList values;
    QString error;
    bool ok() const { return error.isEmpty(); }
};

// Cuts one trimmed, non-empty line by the rule of its importer. `bfText` and
// `wuXingText` are the texts of the two boxes of the page, for the importers
// that take their BF or WuXing value from there.
Row parseLine(Target target, const QString& line, const QString& bfText, const QString& wuXingText);

// The insert of one row, with a parameter for each value of parseLine().
QString insertStatement(Target target);

// Whether the importer goes on past a line that fails (the others stop there).
bool goesOnPastFailures(Target target);

// BF is a whole number: decimal digits with an optional sign, blanks around
// allowed.
std::optional<qlonglong> wholeNumber(const QString& text);

} // namespace tools
