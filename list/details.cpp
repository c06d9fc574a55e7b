#include "details.h"

#include "db/query.h"
#include "db/schema.h"
#include "text/characters.h"

#include <limits>
#include <stdexcept>

namespace list {

namespace {

struct Stop : std::exception {};

// A decimal whole number of digits only, as the surname's stroke count is
// stored; anything else ends the details.
qint64 wholeNumber(const QString& digits)
{
    qint64 n = 0;
    for (QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9') || n > std::numeric_limits<int>::max() / 10)
            throw Stop();
        n = n * 10 + (c.unicode() - '0');
    }
    if (n > std::numeric_limits<int>::max())
        throw Stop();
    return n;
}

// The row's stroke count: a number, or a text holding one; null counts 0.
qint64 strokesOf(const QVariant& v)
{
    if (v.isNull())
        return 0;
    switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Bool:
        return v.toLongLong();
    case QMetaType::Double: {
        const double d = v.toDouble();
        if (d != qint64(d))
            throw Stop();
        return qint64(d);
    }
    default: {
        bool ok = false;
        const qint64 n = v.toString().toLongLong(&ok);
        if (!ok)
            throw Stop();
        return n;
    }
    }
}

// An unlucky value is any with a digit other than 0 in it: "1" and "01"
// for a surname, 1 and 2 for a name.
bool unlucky(const QString& value)
{
    for (QChar c : value)
        if (c >= QLatin1Char('1') && c <= QLatin1Char('9'))
            return true;
    return false;
}

} // namespace

void showDetails(db::Query& list, db::Query& remarks, const generate::SurnameProfile& profile, DetailsView& view)
{
    if (list.isOpen() && !list.eof())
        showCurrentRowDetails(list, remarks, profile, view);
}

void showCurrentRowDetails(db::Query& list, db::Query& remarks, const generate::SurnameProfile& profile,
                           DetailsView& view)
{
    try {
        if (!list.isOpen() || list.recordCount() == 0)
            return;
        const qint64 n = strokesOf(list.value(db::names::col::strokes));
        const QString name = list.text(db::names::col::Name);
        view.setBox(DetailsView::FullName, view.surnameText() + name);
        view.setBox(DetailsView::Pinyin, profile.PY + list.text(db::names::col::PY));
        view.setBox(DetailsView::Tones, profile.YD + list.text(db::names::col::YD));
        view.setBox(DetailsView::Elements, profile.wuxing + list.text(db::names::col::wuxing));
        view.setBox(DetailsView::Strokes, QString::number(wholeNumber(profile.strokes) + n));
        view.setBox(DetailsView::Unlucky, QString());
        view.clearRemarks();
        // The mark shows for a name of two unlucky characters (2) as well.
        if (unlucky(profile.xiong) || unlucky(list.text(db::names::col::xiong)))
            view.setBox(DetailsView::Unlucky, unluckyMark);

        remarks.close();
        remarks.setSql(QStringLiteral("select * from %1 where word=? or word=?").arg(db::names::tWord),
                       {text::firstCharacter(name), text::lastCharacter(name)});
        remarks.open();
        for (int row = 0; row < remarks.recordCount(); ++row)
            view.addRemark(db::displayText(remarks.valueAt(row, remarks.fieldIndex(db::names::col::remark))));
    } catch (...) {
        // The details are a convenience: a name whose values cannot be
        // shown keeps what was shown so far, without a message.
    }
}

} // namespace list
