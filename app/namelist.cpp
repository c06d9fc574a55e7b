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

void NameList::openAtStart() { list::openList(list_, list::wholeListStatement()); }

void NameList::reopenAfterRun(bool markedOnly)
{
    list_.close();
    list::setMarkedOnly(list_, markedOnly);
    const list::ListStatement sorted = list::listAfterRunStatement();
    list_.setSql(sorted.sql, sorted.params);
    db::ProgressScope busy(db_, [] { RunProgress::keepPainting(); });
    list_.open();
}

void NameList::search(const QString& text) { list::openList(list_, list::searchStatement(text)); }

void NameList::sort(list::SortItem item, const QString& searchBoxText)
{
    list::openList(list_, list::sortStatement(item, searchBoxText));
}

void NameList::setMarkedOnly(bool ticked) { list::setMarkedOnly(list_, ticked); }

void NameList::nextCharacter() { list::nextCharacter(list_); }

void NameList::previousCharacter() { list::previousCharacter(list_); }

void NameList::nextSound()
{
    list::nextSound(list_, soundLookup_);
}

void NameList::showDetails(list::DetailsView& view) { list::showDetails(list_, remarks_, profile_, view); }

QString NameList::poemSourceLine()
{
    try {
        if (!hasCurrentRow() || !list_.hasField(db::names::col::PoemLine))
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
