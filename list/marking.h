#pragma once

#include "details.h"

namespace db {
class Query;
}

namespace list {

class SelectedNamesFile;

// What marking needs from the window beyond the details: the list of
// selected names on the page "已选择", and the search panes.
class MarkingView : public DetailsView {
public:
    virtual QString selectedNames() const = 0;          // lines separated by "\n"
    virtual void appendToSelectedNames(const QString& text) = 0;
    virtual void pointSearchPanesAt(const QString& name, const QString& fullName) = 0;
};

// The double click on the grid. It acts on the list's current row alone:
// toggles its mark in the table at once and shows its details. A name that
// becomes marked goes into the list of selected names as its full name (the
// surname box followed by the row's name), the list is written to `file`,
// and the search panes look the name up. Unmarking only clears the mark.
// Does nothing while the list stands past its end. A failure raises, and
// what was done before it stays done.
void toggleMark(db::Query& list, db::Query& remarks, const generate::SurnameProfile& profile,
                SelectedNamesFile& file, MarkingView& view);

} // namespace list
