#pragma once

#include <QList>
#include <QString>

namespace dict {

// One line of a list that holds something, without its comment, trimmed.
struct ListLine {
    int number = 0;
    QString text;
};

// The lines of the UTF-8 list `name` in `folder` that hold something: "#"
// starts a comment. A missing or unreadable file, or one that is not UTF-8,
// raises dict::Error naming it.
QList<ListLine> readListLines(const QString& folder, const QString& name);

// "name:line: what", raised as dict::Error.
[[noreturn]] void badLine(const QString& name, int line, const QString& what);

} // namespace dict
