#include "namelist.h"

#include "db/database.h"
#include "db/query.h"
#include "db/schema.h"
#include "generate/poetry.h"
#include "list/details.h"
#include "list/namelistmodel.h"
#include "list/stepping.h"
#include "poemsection.h"
#include "runprogress.h"

#include <QCoreApplication>

namespace app {

NameList::NameList(db::Database& db, db::Query& list, db::Query& remarks, db::Query& soundLookup,
                   list::NameListModel& model, const generate::SurnameProfile& profile)
    : db_(db), list_(list), remarks_(remarks), soundLookup_(soundLookup), model_(model), profile_(profile)
{
}

bool NameList::hasCurrentRow() const { return model_.isEnabled() && list_.isOpen() && !list_.eof(); }

bool NameList::hasNames() const { return model_.isEnabled() && list_.isOpen() && list_.recordCount() > 0; }

QString NameList::text(const QString& field) const { return list_.text(field); }

void NameList::setShown(bool shown) { model_.setEnabled(shown); }

void NameList::openAtStart()
{
    opened_ = Opened::Whole;
    list::openList(list_, list::wholeListStatement());
}

void NameList::reopenAfterRun(bool markedOnly)
{
    opened_ = Opened::Whole;
    list_.close();
    list::setMarkedOnly(list_, markedOnly);
    const list::ListStatement sorted = list::listAfterRunStatement();
    list_.setSql(sorted.sql, sorted.params);
    db::ProgressScope busy(db_, [] { RunProgress::keepPainting(); });
    list_.open();
}

void NameList::search(const QString& text)
{
    opened_ = Opened::Search;
    openedWith_ = text;
    list::openList(list_, list::searchStatement(text));
}

void NameList::sort(list::SortItem item, const QString& searchBoxText)
{
    // The sort treats the hint like an empty box: the whole list.
    const bool kept = !searchBoxText.isEmpty() && searchBoxText != list::searchHint;
    opened_ = kept ? Opened::Sort : Opened::Whole;
    openedWith_ = kept ? searchBoxText : QString();
    list::openList(list_, list::sortStatement(item, searchBoxText));
}

QString NameList::statusText() const
{
    if (!model_.isEnabled())
        return QString();
    if (!list_.isOpen())
        return QStringLiteral("名单没有打开。");
    const int count = list_.recordCount();
    const QString marked = list_.isFiltered() ? QStringLiteral("选中的") : QString();
    const QString quoted = QStringLiteral("“%1”").arg(openedWith_.left(20) + (openedWith_.size() > 20 ? QStringLiteral("…") : QString()));
    switch (opened_) {
    case Opened::Search:
        if (openedWith_.isEmpty())
            break;
        if (count == 0)
            return QStringLiteral("没有找到含%1的%2名字。").arg(quoted, marked);
        return QStringLiteral("找到 %1 个含%2的%3名字。").arg(count).arg(quoted, marked);
    case Opened::Sort:
        if (count == 0)
            return QStringLiteral("排序只排含%1的%2名字（查询框里的字），一个也没有。清空查询框再排序，就排全部名字。")
                .arg(quoted, marked);
        return QStringLiteral("排序只排了含%1的 %2 个%3名字（查询框里的字）。清空查询框再排序，就排全部名字。")
            .arg(quoted)
            .arg(count)
            .arg(marked);
    case Opened::Whole:
        break;
    }
    if (count == 0)
        return list_.isFiltered() ? QStringLiteral("没有选中的名字。") : QStringLiteral("名单里还没有名字。");
    return QStringLiteral("名单里有 %1 个%2名字。").arg(count).arg(marked);
}

void NameList::setMarkedOnly(bool ticked) { list::setMarkedOnly(list_, ticked); }

void NameList::nextCharacter() { list::nextCharacter(list_); }

void NameList::previousCharacter() { list::previousCharacter(list_); }

void NameList::nextSound()
{
    list::nextSound(list_, soundLookup_);
}

void NameList::showDetails(list::DetailsView& view) { list::showDetails(list_, remarks_, profile_, view); }

void NameList::showCurrentRowDetails(list::DetailsView& view)
{
    list::showCurrentRowDetails(list_, remarks_, profile_, view);
}

QString NameList::poemSourceLine()
{
    try {
        if (!hasNames() || !list_.hasField(db::names::col::PoemLine))
            return QString();
        const QVariant line = list_.value(db::names::col::PoemLine);
        if (line.isNull())
            return QString();
        const generate::PoemSource source = generate::poemSource(db_, line.toLongLong());
        if (!source.found)
            return QString();
        const QString others =
            app::otherLinesLine(list_.hasField(db::names::col::PoemCount) ? int(list_.integer(db::names::col::PoemCount)) : 1);
        return app::poemSourceLine(source) + (others.isEmpty() ? QString() : QLatin1Char('\n') + others);
    } catch (...) {
        // The memo keeps the remarks.
        return QString();
    }
}

} // namespace app
