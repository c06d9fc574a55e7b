/*
 * Toggles the Flag of the list's current row and refreshes its details. When the row has just been
 * marked, the full name is appended to the selected names, which are then saved and handed to the
 * search panes.
 */
#include "marking.h"

#include "db/query.h"
#include "db/schema.h"
#include "selectednames.h"
#include "text/flag.h"

namespace list {

void toggleMark(db::Query& list, db::Query& remarks, const generate::SurnameProfile& profile,
                SelectedNamesFile& file, MarkingView& view)
{
    if (!list.isOpen() || list.eof())
        return;
    const bool marked = !text::isTrue(list.value(db::names::col::Flag));
    list.post(db::names::col::Flag, marked);
    // The name and full name are read before the details are refreshed and then passed on to the
    // selected names and the search panes.
    const QString name = list.text(db::names::col::Name);
    const QString fullName = view.surnameText() + name;
    showDetails(list, remarks, profile, view);
    if (!marked)
        return;
    // lineToAppend builds the text from the current selected names and the full name. The whole
    // list is then written to the file.
    view.appendToSelectedNames(lineToAppend(view.selectedNames(), fullName));
    file.save(view.selectedNames());
    view.pointSearchPanesAt(name, fullName);
}

} // namespace list
