/*
 * Looks up a character's naming strokes in tWord, and checks that the data file has what the
 * five-grid analysis reads. StrokeTable::find answers from its cache and goes to the database only
 * for a character it has not seen yet. requireNamingData throws analysis::Error before any
 * analysis touches the tables.
 */
#include "strokes.h"

#include "error.h"

#include "db/database.h"
#include "db/schema.h"

#include <QDir>

namespace analysis {

std::optional<CharStrokes> StrokeTable::find(const QString& character)
{
    // Misses are cached as nullopt as well, so each character reaches the database at most once
    // per table.
    const auto it = known_.constFind(character);
    if (it != known_.constEnd())
        return *it;
    // A row whose kxStrokes is 0 or less counts as absent; among several rows, whichever the query
    // returns first is used.
    db::Statement st = db_.prepare(
        QStringLiteral("select kxWord, kxStrokes from %1 where Word = ? and kxStrokes > 0 limit 1").arg(db::names::tWord));
    st.bind(1, character);
    std::optional<CharStrokes> found;
    if (st.step())
        found = CharStrokes{character, st.value(0).toString(), int(st.int64(1))};
    known_.insert(character, found);
    return found;
}

void requireNamingData(db::Database& db)
{
    bool column = false;
    {
        db::Statement st = db.prepare(QStringLiteral("select name from pragma_table_info(?)"));
        st.bind(1, db::names::tWord);
        while (st.step())
            column = column || st.value(0).toString().compare(QLatin1String("kxStrokes"), Qt::CaseInsensitive) == 0;
    }
    // The names are compared in lower case, and the count is 2 only when both tables are found.
    const qint64 tables = db.scalar(QStringLiteral("select count(*) from sqlite_master where type = 'table' "
                                                   "and lower(name) in (lower(?), lower(?))"),
                                    {db::names::tShuLi, db::names::tSanCai})
                              .toLongLong();
    if (!column || tables != 2)
        throw Error(QStringLiteral("数据文件 %1 里没有五格要用的数据（康熙笔画、八十一数理、三才），"
                                   "它是旧版程序的文件。重新构建程序（./run）会换上新的数据文件。")
                        .arg(QDir::toNativeSeparators(db.path())));
}

} // namespace analysis
