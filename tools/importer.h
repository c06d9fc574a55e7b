#pragma once

#include "lineparser.h"

#include <QStringList>

namespace db {
class Database;
}

namespace tools {

// What an import needs from the page: the window implements it, tests fake it.
class ImportView {
public:
    virtual ~ImportView() = default;
    // The lines of the memo as they stand, taken once before the import.
    virtual QStringList lines() = 0;
    // The texts of the two boxes, read for every line that needs them.
    virtual QString bfText() = 0;
    virtual QString wuXingText() = 0;
    // The lines that failed and that the import went past (TWordDesc2
    // only): said once, after the import, with how many there were and the
    // first few of them, each with its line number and why.
    virtual void reportSkipped(const QString& summary) = 0;
    // What the memo holds afterwards: the lines not imported, as they were.
    virtual void setLines(const QStringList& lines) = 0;
};

// Imports the memo's lines into the table of `target`, one row a line, and
// leaves in the memo exactly the lines that were not imported, so that
// nothing is lost and pressing the button again imports nothing twice.
// Empty and blank lines are skipped. Returns the number of rows written.
//
// An importer that stops at a failing line (every one but TWordDesc2) throws
// db::Error with a message naming the line, after setting the memo to that
// line and those after it. TWordDesc2 goes on past failing lines and
// reports them all in one summary at the end. A failure of the database
// itself (a missing table, a locked or full file) stops every importer; the
// stop message then also sums up the lines skipped before it.
int importLines(db::Database& db, Target target, ImportView& view);

} // namespace tools
