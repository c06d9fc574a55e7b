#pragma once

#include "list/selectednames.h"

#include <QString>

class QWidget;

namespace list {
class DetailsView;
class PlainMemo;
}

namespace app {

class NameList;
class WebCommands;

// Marking names and the list of selected names on the page "已选择": the
// double click marks or unmarks the current name and adds the full name to
// the list, which is written to its file at once; the file is read at
// start and written at close when the user edited the list. A table of the
// selected names, or their export, would start from here.
class SelectedNames {
public:
    // `memo` shows the list; marking acts on the current row of `names`, and
    // points the search panes of `web` at a name that becomes marked.
    SelectedNames(const QString& file, list::PlainMemo& memo, NameList& names, WebCommands& web,
                  QWidget* boxParent);

    // The create sequence. A file that cannot be read is reported and
    // start-up goes on; the file is kept, and moved aside before the list is
    // first written.
    // `startFrom`: a list the user's starts as while the user's own file
    // does not exist yet (the list beside a program whose folder cannot be
    // written); true when it did.
    bool load(const QString& startFrom = QString());

    // The close step: writes the list when it changed since it was loaded
    // or last written. When that fails the user chooses between staying
    // (false) and closing without the changes (true).
    bool saveOnClose();

    // The double click on the grid; the details of the row go to `details`.
    void toggleMark(list::DetailsView& details);

private:
    QString path_;
    list::SelectedNamesFile file_;
    list::PlainMemo& memo_;
    NameList& names_;
    WebCommands& web_;
    QWidget* boxParent_;
};

} // namespace app
