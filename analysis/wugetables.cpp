/*
 * Reads the 81 numbers and the 125 三才 combinations from the data file into a WuGeTables. It checks
 * that every entry is present and that each luck text is one of the four classes. A gap or a bad
 * row throws analysis::Error naming the file.
 */
#include "wugetables.h"

#include "error.h"
#include "strokes.h"

#include "db/database.h"
#include "db/schema.h"

#include <QDir>

namespace analysis {

WuGeTables WuGeTables::load(db::Database& db)
{
    // This runs first, so a file lacking the tables or the stroke column gets the outdated-file
    // message rather than a failing statement.
    requireNamingData(db);
    const QString file = QDir::toNativeSeparators(db.path());
    auto damaged = [&](const QString& what) {
        return Error(QStringLiteral("数据文件 %1 的五格数据不完整（%2）。重新构建程序（./run）会换上完好的数据文件。")
                         .arg(file, what));
    };

    WuGeTables t;
    // Indexed by the number itself, so slot 0 stays unused; a number that appears twice keeps its
    // last row.
    std::array<bool, 82> seen{};
    {
        db::Statement st = db.prepare(QStringLiteral("select Num, JiXiong, Meaning from %1").arg(db::names::tShuLi));
        while (st.step()) {
            const qint64 n = st.int64(0);
            const auto luck = luckFromText(st.value(1).toString());
            if (n < 1 || n > 81 || !luck)
                throw damaged(QStringLiteral("八十一数理里有一行不对：%1 %2").arg(n).arg(st.value(1).toString()));
            t.numbers_[size_t(n)] = Reading{*luck, st.value(2).toString()};
            seen[size_t(n)] = true;
        }
    }
    for (int n = 1; n <= 81; ++n) {
        if (!seen[size_t(n)])
            throw damaged(QStringLiteral("八十一数理缺少 %1").arg(n));
    }
    {
        // SQL joins the three columns into one key such as "木火土", the form that sanCai() is
        // queried with.
        db::Statement st =
            db.prepare(QStringLiteral("select Tian || Ren || Di, JiXiong, Meaning from %1").arg(db::names::tSanCai));
        while (st.step()) {
            const auto luck = luckFromText(st.value(1).toString());
            if (!luck)
                throw damaged(QStringLiteral("三才 %1 的吉凶不对").arg(st.value(0).toString()));
            t.sanCai_.insert(st.value(0).toString(), Reading{*luck, st.value(2).toString()});
        }
    }
    const QString elements = QStringLiteral("金木水火土");
    for (const QChar a : elements)
        for (const QChar b : elements)
            for (const QChar c : elements)
                if (!t.sanCai_.contains(QString(a) + b + c))
                    throw damaged(QStringLiteral("三才缺少 %1%2%3").arg(a).arg(b).arg(c));
    return t;
}

} // namespace analysis
