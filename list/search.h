#pragma once

#include <QString>
#include <QVariantList>

namespace db {
class Query;
}

namespace list {

// The search box's text before the user types into it. The sort items treat
// it like an empty box; the search button searches for it as it stands.
inline const QString searchHint = QStringLiteral("字或者拼音");

// A statement that opens the name list, with the values it binds.
struct ListStatement {
    QString sql;
    QVariantList params;
};

// The sort items of the grid's popup menu, in menu order: six by one
// column, then "按评分排序", the best names first (then by name and pinyin).
enum class SortItem { Name, Pinyin, PlainPinyin, Elements, Strokes, Unlucky, Score };

// The whole list as the window opens it at start, in the table's order.
ListStatement wholeListStatement();

// The list after a run: every name, by name and pinyin (the order the
// list's index gives).
ListStatement listAfterRunStatement();

// The names whose characters, pinyin with or without tones, or elements
// contain the text. The text is bound, never pasted into the statement, so
// a quote is just a character; "%" and "_" keep their pattern meaning.
ListStatement searchStatement(const QString& text);

// The whole list, or the names the box's text finds, ordered by the item's
// column.
ListStatement sortStatement(SortItem item, const QString& searchBoxText);

// Sets the statement and opens it in place of the list. A statement that
// fails leaves the list closed; one that is stopped (under a ProgressScope)
// leaves the list as it was.
void openList(db::Query& list, const ListStatement& statement);

// The marked-only filter follows the "选中" box: switched off, given its
// text, and switched on again while the box is ticked. A real switch puts
// the list on its first row. Switching it on reads the table; stopped, the
// list stays as it was.
void setMarkedOnly(db::Query& list, bool ticked);

} // namespace list
