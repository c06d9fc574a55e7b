#pragma once

// Rows of tName for the list's tests, written in the order given.
#include "db/database.h"

#include <QList>
#include <QMetaType>
#include <QVariant>

namespace names {

struct Row {
    QVariant name, py, yd, py1, wuxing, strokes, sex, xiong, fnORln, flag;
    QVariant score = {};   // none unless given
};

inline void fill(db::Database& d, const QList<Row>& rows)
{
    d.exec(QStringLiteral("delete from tName"));
    d.exec(QStringLiteral("begin"));
    for (const Row& r : rows)
        d.exec(QStringLiteral("insert into tName(Name,PY,YD,py1,wuxing,strokes,sex,xiong,fnORln,Flag,score) "
                              "values(?,?,?,?,?,?,?,?,?,?,?)"),
               {r.name, r.py, r.yd, r.py1, r.wuxing, r.strokes, r.sex, r.xiong, r.fnORln,
                r.flag.isValid() ? r.flag : QVariant(false), r.score});
    d.exec(QStringLiteral("commit"));
}

// A row with a name and a toneless pinyin, the rest plain.
inline Row named(const QString& name, const QString& py1 = QString(), bool flag = false)
{
    return {name, py1, QStringLiteral("21"), py1, QStringLiteral("火木"), 10, QString(), 0, QStringLiteral("00"), flag};
}

} // namespace names

Q_DECLARE_METATYPE(names::Row)
