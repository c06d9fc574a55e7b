/*
 * Turns a parent's birth input into a 八字 chart, then into an element balance. makeChart first
 * resolves the input to a Gregorian day through dayOf, which checks Gregorian or lunar dates
 * against the Calendar. It then asks the Calendar for pillars in Beijing time for the year and
 * month, and, when a time and longitude are given, again in true solar time for the day and hour.
 * Near a 节 it computes the pillars on the other side of the term and adds a note for the user.
 * balanceOf reads only the finished chart, counting the elements of stems, branches and hidden
 * stems to propose what a name should bring.
 */
#include "bazi.h"

#include "error.h"

#include <cstdlib>

namespace analysis {

namespace {

// Indexed by branchIndex, so position 0 must be the sign of 子 and 11 that of 亥; the order must
// follow the branch string in elements.cpp.
const QString zodiacs = QStringLiteral("鼠牛虎兔龙蛇马羊猴鸡狗猪");

// A malformed pillar here is a fault of the library, not of the input, so it raises CalendarError.
// Because every Pillar passes this check, balanceOf can dereference stemElement and branchElement
// without testing them.
Pillar pillarOf(const QString& text)
{
    if (text.size() != 2 || !stemElement(text.at(0)) || !branchElement(text.at(1)))
        throw CalendarError(QStringLiteral("农历库给出的干支“%1”不对。排八字暂时不能用；请重新安装本程序。").arg(text));
    return {text.at(0), text.at(1)};
}

// Copies the fields without applying any time zone, so the caller decides whether the moment is
// Beijing or true solar time.
Moment momentOf(const QDate& d, const QTime& t) { return {d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second()}; }

// Zero-padded hours and minutes with the seconds dropped: a term at 4:07:30 shows as 04:07.
QString clock(const Moment& m)
{
    return QStringLiteral("%1:%2").arg(m.hour, 2, 10, QLatin1Char('0')).arg(m.minute, 2, 10, QLatin1Char('0'));
}

// Gives text such as 农历2100年闰二月初一 for the message raised when a lunar date lands after lastYear.
QString lunarDateText(int year, int month, bool leap, int day)
{
    return QStringLiteral("农历%1年%2%3").arg(year).arg((leap ? QStringLiteral("闰") : QString()) + lunarMonthName(month),
                                                     lunarDayName(day));
}

// `what` prefixes the message: it is empty for Gregorian years and 农历 for lunar ones. Both bounds
// are inclusive.
void checkYear(int year, const QString& what)
{
    if (year < firstYear || year > lastYear)
        throw InputError(QStringLiteral("%1年份 %2 超出了范围：这里只排 %3 到 %4 年出生的八字。请检查年份。")
                             .arg(what)
                             .arg(year)
                             .arg(firstYear)
                             .arg(lastYear));
}

// The Gregorian day of the input, or InputError saying why there is none.
QDate dayOf(Calendar& calendar, const BirthInput& in)
{
    // The month is checked for both calendars first, so the lunar branch can hand in.month
    // straight to lunarMonthName and the library.
    if (in.month < 1 || in.month > 12)
        throw InputError(QStringLiteral("月份 %1 不对：应在 1 到 12 之间。").arg(in.month));
    if (!in.lunar) {
        // For Gregorian input, the year range is checked, then QDate's own validity. The error
        // quotes the month's real length, taken from its first day, so 2023-02-30 is told 28 days.
        checkYear(in.year, QString());
        const QDate d(in.year, in.month, in.day);
        if (!d.isValid())
            throw InputError(QStringLiteral("公历%1年%2月没有%3日：这个月只有 %4 天。请检查日期。")
                                 .arg(in.year)
                                 .arg(in.month)
                                 .arg(in.day)
                                 .arg(QDate(in.year, in.month, 1).daysInMonth()));
        return d;
    }
    // The lunar year is checked before any library call. A leap flag must name the year's one leap
    // month; leapMonth returns 0 when there is none, and that value picks the wording.
    checkYear(in.year, QStringLiteral("农历"));
    if (in.leapMonth) {
        const int leap = calendar.leapMonth(in.year);
        if (leap != in.month)
            throw InputError(QStringLiteral("农历%1年没有闰%2（%3）。请检查是不是闰月：不是闰月就不要勾“闰月”。")
                                 .arg(in.year)
                                 .arg(lunarMonthName(in.month),
                                      leap == 0 ? QStringLiteral("这一年没有闰月")
                                                : QStringLiteral("这一年闰的是%1").arg(lunarMonthName(leap))));
    }
    // The library gives 0 days for a month the year lacks. Day 30 in a 29-day month gets its own
    // small-month message; any other day out of range gets the general one.
    const int days = calendar.daysInLunarMonth(in.year, in.month, in.leapMonth);
    if (in.day < 1 || in.day > days) {
        const QString month = QStringLiteral("农历%1年%2").arg(in.year).arg(
            (in.leapMonth ? QStringLiteral("闰") : QString()) + lunarMonthName(in.month));
        throw InputError(days == 29 && in.day == 30
                             ? QStringLiteral("%1是小月，只有 29 天，没有三十。请检查日期。").arg(month)
                             : QStringLiteral("%1没有第 %2 天。请检查日期。").arg(month).arg(in.day));
    }
    // Conversion runs only once the lunar date is known to exist. A lunar year ends in the
    // Gregorian year after it, so the result can pass lastYear while the lunar year is in range.
    // Only the upper bound needs checking again.
    const Moment s = calendar.solarOfLunar(in.year, in.month, in.leapMonth, in.day);
    const QDate d(s.year, s.month, s.day);
    if (d.year() > lastYear)
        throw InputError(QStringLiteral("%1 是公历 %2，超出了 %3 年：这里只排 %4 到 %3 年出生的八字。")
                             .arg(lunarDateText(in.year, in.month, in.leapMonth, in.day), d.toString(Qt::ISODate))
                             .arg(lastYear)
                             .arg(firstYear));
    return d;
}

// The 节 within half an hour of a birth at `birth` (Beijing time), with the
// year and month pillars on its other side. Only the birth's day and, near
// midnight, its neighbour can hold one.
std::optional<NearTerm> nearTermOf(Calendar& calendar, const QDateTime& birth, ZiConvention zi)
{
    // The birth day is always searched. The previous day is added before 00:30 and the next day
    // from 23:30, because a term within 30 minutes can lie across midnight; a birth at 23:45 also
    // checks tomorrow.
    QList<QDate> days{birth.date()};
    if (birth.time() < QTime(0, 30))
        days << birth.date().addDays(-1);
    if (birth.time() >= QTime(23, 30))
        days << birth.date().addDays(1);
    for (const QDate& d : days) {
        const auto jie = calendar.jieOn(d.year(), d.month(), d.day());
        if (!jie)
            continue;
        // The UTC spec is only there so that secsTo compares two plain clock times with no zone
        // shift; the birth is built the same way in makeChart.
        const QDateTime at(QDate(jie->at.year, jie->at.month, jie->at.day),
                           QTime(jie->at.hour, jie->at.minute, jie->at.second), Qt::UTC);
        // Positive when the term comes after the birth. Exactly 30 minutes apart still counts as
        // near.
        const qint64 apart = birth.secsTo(at);
        if (std::abs(apart) > nearTermSeconds)
            continue;
        // A minute past the instant on the other side, clear of its second.
        const QDateTime other = at.addSecs(apart > 0 ? 60 : -60);
        // Only the year and month of this query are kept, since a term leaves the day and hour
        // alone. The first candidate day with a term in range wins, and the note is left empty for
        // makeChart to fill.
        const Calendar::Pillars p = calendar.pillars(momentOf(other.date(), other.time()), zi);
        return NearTerm{jie->name, at, apart, pillarOf(p.year), pillarOf(p.month), QString()};
    }
    return std::nullopt;
}

QString nearTermNote(const Chart& c, const NearTerm& t)
{
    // Minutes as the clocks show them: 16:20 is 7 minutes before a term at 16:27:40.
    const QDateTime termMinute(t.at.date(), QTime(t.at.time().hour(), t.at.time().minute()), Qt::UTC);
    // c.time is dereferenced, so this may be called only for a chart with a time.
    const QDateTime birth(c.date, *c.time, Qt::UTC);
    const qint64 minutes = std::abs(birth.secsTo(termMinute)) / 60;
    // When the minutes coincide, the term is shown to the second and the gap reads 不到 1 分钟.
    const QString when = QStringLiteral("%1月%2日 %3")
                             .arg(t.at.date().month())
                             .arg(t.at.date().day())
                             .arg(t.at.time().toString(minutes == 0 ? QStringLiteral("HH:mm:ss") : QStringLiteral("HH:mm")));
    const bool before = t.secondsAfterBirth > 0;   // born before the term
    QString other = QStringLiteral("月柱是%1").arg(t.month.text());
    // The year pillar is named only when the term also changes it, which the header ties to 立春.
    if (t.year.text() != c.year.text())
        other = QStringLiteral("年柱是%1、").arg(t.year.text()) + other;
    return QStringLiteral("出生时间离%1（%2 交节，北京时间）只差%3，生在交节%4。若生在交节%5，%6（日柱、时柱不变）。"
                          "各家历书的交节时刻可能差一两分钟；出生时间若记得不准，两边都请看看。")
        .arg(t.name, when,
             minutes == 0 ? QStringLiteral("不到 1 分钟") : QStringLiteral(" %1 分钟").arg(minutes),
             before ? QStringLiteral("之前") : QStringLiteral("之后"), before ? QStringLiteral("之后") : QStringLiteral("之前"),
             other);
}

} // namespace

// 11 and 12 are called 冬月 and 腊月. Any number outside 1..12 falls back to digits plus 月 instead of
// indexing out of range.
QString lunarMonthName(int month)
{
    static const QStringList names{QStringLiteral("正月"), QStringLiteral("二月"), QStringLiteral("三月"),
                                   QStringLiteral("四月"), QStringLiteral("五月"), QStringLiteral("六月"),
                                   QStringLiteral("七月"), QStringLiteral("八月"), QStringLiteral("九月"),
                                   QStringLiteral("十月"), QStringLiteral("冬月"), QStringLiteral("腊月")};
    return month >= 1 && month <= 12 ? names.at(month - 1) : QString::number(month) + QStringLiteral("月");
}

// Traced: 1→初一, 10→初十, 15→十五, 20→二十, 23→廿三, 30→三十. Days outside 1..30 become digits plus 日.
QString lunarDayName(int day)
{
    static const QString digits = QStringLiteral("一二三四五六七八九十");
    if (day < 1 || day > 30)
        return QString::number(day) + QStringLiteral("日");
    if (day <= 10)
        return QStringLiteral("初") + digits.at(day - 1);
    if (day < 20)
        return QStringLiteral("十") + digits.at(day - 11);
    if (day == 20)
        return QStringLiteral("二十");
    if (day < 30)
        return QStringLiteral("廿") + digits.at(day - 21);
    return QStringLiteral("三十");
}

Chart makeChart(Calendar& calendar, const BirthInput& in)
{
    Chart c;
    // The order matters: the Gregorian day comes first, its lunar date gives the Spring Festival
    // zodiac, and only then are the pillars asked.
    c.date = dayOf(calendar, in);
    c.time = in.time;
    c.lunar = calendar.lunarDate(c.date.year(), c.date.month(), c.date.day());
    c.zodiac = c.lunar.zodiac;

    // Year and month: the 节 are instants, so Beijing time decides them.
    const QTime noon(12, 0);
    // Without a time, noon stands in, so a 节 on that day counts as passed only if it fell before
    // midday.
    const Calendar::Pillars atBeijing = calendar.pillars(momentOf(c.date, in.time.value_or(noon)), in.zi);
    c.year = pillarOf(atBeijing.year);
    c.month = pillarOf(atBeijing.month);
    // This sign follows the year pillar, which turns at 立春, while c.zodiac follows 正月初一. The two
    // differ for births between those days.
    c.zodiacOfYearPillar = zodiacs.at(branchIndex(c.year.branch));

    // Without a time, the day pillar comes from the noon query and no hour pillar is set, so
    // balanceOf counts three pillars.
    if (!in.time) {
        c.day = pillarOf(atBeijing.day);
        if (const auto jie = calendar.jieOn(c.date.year(), c.date.month(), c.date.day())) {
            // The other side of the term, before its moment or after it.
            const bool termBeforeNoon = jie->at.hour < 12;
            const Calendar::Pillars other = calendar.pillars(
                momentOf(c.date, termBeforeNoon ? QTime(0, 0) : QTime(23, 59, 59)), ZiConvention::SameDay);
            QString alt = QStringLiteral("月柱是%1").arg(other.month);
            if (other.year != atBeijing.year)
                alt = QStringLiteral("年柱是%1、").arg(other.year) + alt;
            c.notes << QStringLiteral("这一天 %1 交%2（北京时间）。时辰不详，年柱、月柱按中午算；若生在 %1 %3，%4。")
                           .arg(clock(jie->at), jie->name,
                                termBeforeNoon ? QStringLiteral("之前") : QStringLiteral("之后"), alt);
        }
        // The longitude is not used without a time; this note tells the user so.
        if (in.longitude)
            c.notes << QStringLiteral("时辰不详，没有用经度作真太阳时修正。");
    } else {
        const QDateTime beijing(c.date, *in.time, Qt::UTC);   // a plain clock time, no time zone rules
        QDateTime local = beijing;
        // The correction can carry local time across midnight; the shifted moment is kept for
        // display.
        if (in.longitude) {
            c.correction = solarTimeCorrection(beijing, *in.longitude);
            local = beijing.addSecs(c.correction->totalSeconds());
            c.trueSolarTime = local;
        }
        // Without a longitude, the Beijing query is reused for the day and hour instead of asking
        // the library again.
        const Calendar::Pillars atSun =
            in.longitude ? calendar.pillars(momentOf(local.date(), local.time()), in.zi) : atBeijing;
        c.day = pillarOf(atSun.day);
        c.hour = pillarOf(atSun.hour);
        // The near-term check uses Beijing time, not local time, because a term is one instant.
        // Its note is stored on nearTerm and among the chart's notes.
        c.nearTerm = nearTermOf(calendar, beijing, in.zi);
        if (c.nearTerm) {
            c.nearTerm->note = nearTermNote(c, *c.nearTerm);
            c.notes << c.nearTerm->note;
        }
        // Tells the user when the solar correction moved the birth to another calendar day, whose
        // pillars then hold.
        if (local.date() != c.date)
            c.notes << QStringLiteral("按真太阳时是 %1月%2日 %3，日柱、时柱按这个时间算。")
                           .arg(local.date().month())
                           .arg(local.date().day())
                           .arg(local.time().toString(QStringLiteral("HH:mm")));
    }
    // This note is added whether or not a time was given.
    if (c.zodiac != c.zodiacOfYearPillar)
        c.notes << QStringLiteral("按春节（正月初一）换年属%1；八字按立春换年，年柱是%2，属%3。")
                       .arg(c.zodiac, c.year.text(), c.zodiacOfYearPillar);
    return c;
}

Balance balanceOf(const Chart& c)
{
    Balance b;
    std::vector<Pillar> pillars{c.year, c.month, c.day};
    if (c.hour)
        pillars.push_back(*c.hour);
    // Each pillar adds one to its stem's element and one to its branch's main element. withHidden
    // adds the stem plus every hidden stem in place of the branch's main element. For example, 甲子
    // adds Wood and Water to counts, and Wood and Water (癸) to withHidden.
    for (const Pillar& p : pillars) {
        const Element s = *stemElement(p.stem);
        ++b.counts[int(s)];
        ++b.withHidden[int(s)];
        ++b.counts[int(*branchElement(p.branch))];
        for (QChar h : hiddenStems(p.branch))
            ++b.withHidden[int(*stemElement(h))];
    }
    b.dayMaster = c.day.stem;
    b.dayMasterElement = *stemElement(c.day.stem);
    // An element is missing only when its plain count is zero; hidden stems do not rescue it.
    for (Element e : allElements)
        if (b.counts[int(e)] == 0)
            b.missing.insert(e);

    // Missing elements are proposed as they are, and the tie-break below is skipped.
    if (!b.missing.isEmpty()) {
        b.proposal = b.missing;
        b.reason = QStringLiteral("八字中缺%1，名字可以补%1。").arg(b.missing.text());
        return b;
    }
    // 99 is above any possible count (at most 8 characters), so the first element always sets the
    // minimum.
    int least = 99;
    for (Element e : allElements)
        least = std::min(least, b.counts[int(e)]);
    // Among the elements at the lowest plain count, the smallest withHidden count breaks ties.
    // With Metal 1 and Water 1, and withHidden values of 2 and 3, only Metal is proposed.
    int leastHidden = 99;
    for (Element e : allElements)
        if (b.counts[int(e)] == least)
            leastHidden = std::min(leastHidden, b.withHidden[int(e)]);
    ElementSet fewest;
    for (Element e : allElements)
        if (b.counts[int(e)] == least) {
            fewest.insert(e);
            if (b.withHidden[int(e)] == leastHidden)
                b.proposal.insert(e);
        }
    b.reason = QStringLiteral("八字五行不缺；最少的是%1（各 %2 个）").arg(fewest.text()).arg(least);
    // This clause appears only when the hidden-stem tie-break dropped some of the fewest elements.
    if (fewest != b.proposal)
        b.reason += QStringLiteral("，其中含藏干也最少的是%1").arg(b.proposal.text());
    b.reason += QStringLiteral("，名字可以补%1。").arg(b.proposal.text());
    return b;
}

} // namespace analysis
