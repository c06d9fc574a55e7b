/*
 * Drives the grid's name list: it opens the cursor at start and after a run, and runs a search, a
 * sort or the marked-only filter as one long action through runLong. runLong detaches the grid,
 * marks the window busy and, from the ProgressScope callback, handles events, checks the stop flag
 * and updates the line under the grid. A stop ends as an Interrupted db::Error, which is recorded
 * in stopped_ rather than raised. opened_ and openedWith_ record how the list was last opened, so
 * that statusText can describe it; stepping and the details pass the held queries to list/.
 */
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
#include <QElapsedTimer>

namespace app {

NameList::NameList(db::Database& db, db::Query& list, db::Query& remarks, db::Query& soundLookup,
                   list::NameListModel& model, const generate::SurnameProfile& profile, bool& stopRequested,
                   ListWork& window)
    : db_(db),
      list_(list),
      remarks_(remarks),
      soundLookup_(soundLookup),
      model_(model),
      profile_(profile),
      stopRequested_(stopRequested),
      window_(window)
{
}

// The model is disabled during a run and during a long action, so no handler gets a row then.
bool NameList::hasCurrentRow() const { return model_.isEnabled() && list_.isOpen() && !list_.eof(); }

bool NameList::hasNames() const { return model_.isEnabled() && list_.isOpen() && list_.recordCount() > 0; }

QString NameList::text(const QString& field) const { return list_.text(field); }

void NameList::setShown(bool shown) { model_.setEnabled(shown); }

void NameList::openAtStart()
{
    // Resetting the opening state and the last stop makes the status line describe the whole list
    // again.
    opened_ = Opened::Whole;
    stopped_.clear();
    list::openList(list_, list::wholeListStatement());
}

void NameList::reopenAfterRun(bool markedOnly)
{
    opened_ = Opened::Whole;
    stopped_.clear();
    // The cursor is closed before its filter and statement change; the ProgressScope keeps the
    // window painting while it reopens.
    list_.close();
    list::setMarkedOnly(list_, markedOnly);
    const list::ListStatement sorted = list::listAfterRunStatement();
    list_.setSql(sorted.sql, sorted.params);
    db::ProgressScope busy(db_, [] { RunProgress::keepPainting(); });
    list_.open();
}

// The engine's calls go beside the window (db::ProgressScope), whose ticks
// handle every event: the stop is a click or a key. The grid is detached
// for as long as the cursor is being filled on the other thread: painting
// it would read the cursor, and the connection refuses the window's thread
// meanwhile. Everything that would read the list or start another action
// waits (ListWork::setListBusy); a click on what still works and needs the
// connection is told that it is busy.
bool NameList::runLong(const QString& doing, const std::function<void()>& work)
{
    list::endJump(list_);
    busy_ = true;
    // Cleared first, so that a stop clicked during an earlier action does not end this one at
    // once.
    stopRequested_ = false;
    stopped_.clear();
    model_.setEnabled(false);
    window_.setListBusy(true);
    window_.showListWork(QStringLiteral("正在%1……").arg(doing));
    // Called on every way out, before any rethrow, so the grid and the window's buttons always
    // come back.
    const auto end = [this] {
        busy_ = false;
        model_.setEnabled(true);
        window_.setListBusy(false);
    };
    try {
        QElapsedTimer took;
        took.start();
        qint64 secondsShown = 0;
        // The callback must reach the scope it is given to, so it goes through a pointer that is
        // set once `beside` exists.
        db::ProgressScope* scope = nullptr;
        db::ProgressScope beside(db_, [&] {
            QCoreApplication::processEvents();
            if (stopRequested_)
                scope->stop();
            // The line is rewritten only when a new whole second is reached: at 2.3 s, seconds is
            // 2, and the line changes only if 2 was not shown yet.
            const qint64 seconds = took.elapsed() / 1000;
            if (seconds > secondsShown) {
                secondsShown = seconds;
                window_.showListWork(
                    stopRequested_ ? QStringLiteral("正在停下%1……").arg(doing)
                                   : QStringLiteral("正在%1……已用 %2 秒。按“中断”或 Esc 停下。").arg(doing).arg(seconds));
            }
        });
        scope = &beside;
        work();
    } catch (const db::Error& e) {
        // Only the interrupt counts as a stop: it records `doing` for the status line and returns
        // false. Any other error is raised again.
        if (e.code() != db::ErrorCode::Interrupted) {
            end();
            throw;
        }
        stopped_ = doing;
        end();
        return false;
    } catch (...) {
        end();
        throw;
    }
    end();
    return true;
}

void NameList::search(const QString& text)
{
    const list::ListStatement statement = list::searchStatement(text);
    runLong(QStringLiteral("查询"), [&] {
        list::openList(list_, statement);
        // These are set only after openList returns, so a stopped or failed open keeps the earlier
        // description.
        opened_ = Opened::Search;
        openedWith_ = text;
    });
}

void NameList::sort(list::SortItem item, const QString& searchBoxText)
{
    // The sort treats the hint like an empty box: the whole list.
    const bool kept = !searchBoxText.isEmpty() && searchBoxText != list::searchHint;
    const list::ListStatement statement = list::sortStatement(item, searchBoxText);
    runLong(QStringLiteral("排序"), [&] {
        list::openList(list_, statement);
        // With "思" in the box, the result is Opened::Sort with openedWith_ "思". With an empty box
        // or the hint, it is Opened::Whole with no text.
        opened_ = kept ? Opened::Sort : Opened::Whole;
        openedWith_ = kept ? searchBoxText : QString();
    });
}

// Switching the filter off, or a click on an exclusion box while "选中" is
// not ticked, reads nothing.
void NameList::setMarkedOnly(bool ticked)
{
    // Switching the filter off, or a closed cursor, takes no long action.
    if (!ticked || !list_.isOpen()) {
        list::setMarkedOnly(list_, ticked);
        return;
    }
    runLong(QStringLiteral("筛选选中的名字"), [&] { list::setMarkedOnly(list_, true); });
}

void NameList::emptyAtClose()
{
    // The grid lets go of the cursor before it is closed and the names are emptied.
    model_.setEnabled(false);
    list_.close();
    window_.showListWork(QStringLiteral("正在清空名单……"));
    db::ProgressScope painting(db_, [] { RunProgress::keepPainting(); });
    db::emptyNameList(db_);
}

QString NameList::statusText() const
{
    if (!model_.isEnabled())
        return QString();
    if (!list_.isOpen())
        return QStringLiteral("名单没有打开。");
    const QString shown = listText();
    // After a stop, the line puts the stopped action in front of the usual count.
    return stopped_.isEmpty() ? shown : QStringLiteral("%1停下了，名单还是原来的样子。").arg(stopped_) + shown;
}

QString NameList::listText() const
{
    const int count = list_.recordCount();
    const QString marked = list_.isFiltered() ? QStringLiteral("选中的") : QString();
    // Long text is cut to 20 characters: a 25-character search shows its first 20 followed by "…".
    const QString quoted = QStringLiteral("“%1”").arg(openedWith_.left(20) + (openedWith_.size() > 20 ? QStringLiteral("…") : QString()));
    switch (opened_) {
    case Opened::Search:
        // A search for empty text falls through to the whole-list wording.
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
    // Any failure reading the source gives empty text instead of an error.
    try {
        if (!hasNames() || !list_.hasField(db::names::col::PoemLine))
            return QString();
        const QVariant line = list_.value(db::names::col::PoemLine);
        if (line.isNull())
            return QString();
        const generate::PoemSource source = generate::poemSource(db_, line.toLongLong());
        if (!source.found)
            return QString();
        // A list without the PoemCount column counts as one line.
        const QString others =
            app::otherLinesLine(list_.hasField(db::names::col::PoemCount) ? int(list_.integer(db::names::col::PoemCount)) : 1);
        return app::poemSourceLine(source) + (others.isEmpty() ? QString() : QLatin1Char('\n') + others);
    } catch (...) {
        // The memo keeps the remarks.
        return QString();
    }
}

} // namespace app
