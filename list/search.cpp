#include "search.h"

#include "db/query.h"
#include "db/schema.h"

namespace list {

namespace {

// The four columns of a search, each a pattern around the one bound text.
// End pieces differ between the sort items only in a trailing blank.
QString condition(const QString& endPiece)
{
    const QString around = QStringLiteral(" Like '%' || ?1 || '%");
    return QStringLiteral("where  Name") + around + QStringLiteral("' or  py") + around
        + QStringLiteral("' or  wuxing") + around + QStringLiteral("'  or  py1") + around + endPiece;
}

struct SortPieces {
    const char* endPiece;
    const char* orderPiece;
};

SortPieces piecesOf(SortItem item)
{
    switch (item) {
    case SortItem::Name:
        return {"'", "  order by name "};
    case SortItem::Pinyin:
        return {"' ", "  order by py "};
    case SortItem::PlainPinyin:
        return {"'", "  order by py1 "};
    case SortItem::Elements:
        return {"' ", "  order by wuxing "};
    case SortItem::Strokes:
        return {"'", "  order by strokes "};
    case SortItem::Score:
        return {"'", "  order by score desc, Name, py "};
    case SortItem::Unlucky:
        break;
    }
    return {"'", "  order by xiong "};
}

const QString wholeList = QStringLiteral("select * from %1 ").arg(db::names::tName);

} // namespace

ListStatement wholeListStatement() { return {wholeList, {}}; }

ListStatement listAfterRunStatement()
{
    return {QStringLiteral("select * from %1 order by Name,py").arg(db::names::tName), {}};
}

ListStatement searchStatement(const QString& text)
{
    return {wholeList + condition(QStringLiteral("'")), {text}};
}

ListStatement sortStatement(SortItem item, const QString& searchBoxText)
{
    const SortPieces pieces = piecesOf(item);
    ListStatement st{wholeList, {}};
    if (!searchBoxText.isEmpty() && searchBoxText != searchHint) {
        st.sql += condition(QString::fromLatin1(pieces.endPiece));
        st.params << searchBoxText;
    }
    st.sql += QString::fromLatin1(pieces.orderPiece);
    return st;
}

void openList(db::Query& list, const ListStatement& statement)
{
    list.openInstead(statement.sql, statement.params);
}

void setMarkedOnly(db::Query& list, bool ticked)
{
    // Off and on again gives the first row of the filter worked out anew;
    // in one step, so that a stop leaves the filtered rows as they were.
    if (ticked && list.isFiltered() && list.filterText() == QLatin1String("Flag=true")) {
        list.refilter();
        return;
    }
    list.setFiltered(false);
    list.setFilterText(QStringLiteral("Flag=true"));
    if (ticked)
        list.setFiltered(true);
}

} // namespace list
