/*
 * Runs a JavaScript Chinese-calendar library inside a private QJSEngine and asks it a few
 * questions through C++ calls. The constructor reads the bundled library from resources, loads it
 * and then the glue functions, and checks that Solar, Lunar and LunarYear exist, while warnings
 * from the QML compiler are filtered out. Every public method goes through Engine::call, which
 * finds a glue function by name and turns failures into CalendarError. The method then unpacks the
 * returned array into plain values. A leap month travels to and from the library as a negative
 * month number.
 */
#include "calendar.h"

#include "error.h"

#include <QFile>
#include <QJSEngine>
#include <QJSValue>
#include <QLoggingCategory>
#include <cstring>

namespace analysis {

namespace {

// The few questions we ask the library, each as one call that returns
// plain values, so that no library object crosses into C++.
const char glue[] = R"JS(
function jiamingPillars(y, m, d, h, mi, s, sect) {
  var ec = Solar.fromYmdHms(y, m, d, h, mi, s).getLunar().getEightChar();
  ec.setSect(sect);
  return [ec.getYear(), ec.getMonth(), ec.getDay(), ec.getTime()];
}
function jiamingLunarDate(y, m, d) {
  var l = Solar.fromYmd(y, m, d).getLunar();
  return [l.getYear(), l.getMonth(), l.getDay(),
          l.getYearInChinese() + '年' + l.getMonthInChinese() + '月' + l.getDayInChinese(),
          l.getYearShengXiao()];
}
function jiamingJieOn(y, m, d) {
  var j = Solar.fromYmd(y, m, d).getLunar().getCurrentJie();
  if (!j) return null;
  var s = j.getSolar();
  return [j.getName(), s.getYear(), s.getMonth(), s.getDay(), s.getHour(), s.getMinute(), s.getSecond()];
}
function jiamingLeapMonth(y) { return LunarYear.fromYear(y).getLeapMonth(); }
function jiamingDaysInLunarMonth(y, m) {
  var lm = LunarYear.fromYear(y).getMonth(m);
  return lm ? lm.getDayCount() : 0;
}
function jiamingSolarOfLunar(y, m, d) {
  var s = Lunar.fromYmd(y, m, d).getSolar();
  return [s.getYear(), s.getMonth(), s.getDay()];
}
)JS";

// A Qt resource path; if it cannot be opened, the constructor throws before any JavaScript runs.
const QString resourcePath = QStringLiteral(":/analysis/lunar.js");

// The engine's compiler lints the library as it loads it (names used before
// their declaration, which is valid JavaScript); its notes mean nothing to
// a user, so they are kept off the program's output while the library loads.
QLoggingCategory::CategoryFilter lintFilterBefore = nullptr;
// Passes each category to the filter that was installed before, then turns off warnings for
// qt.qml.compiler only.
void withoutCompilerLint(QLoggingCategory* category)
{
    if (lintFilterBefore)
        lintFilterBefore(category);
    if (std::strcmp(category->categoryName(), "qt.qml.compiler") == 0)
        category->setEnabled(QtWarningMsg, false);
}

// The user-facing wrapper around every CalendarError raised in this file.
QString broken(const QString& why)
{
    return QStringLiteral("程序内置的农历库（lunar-javascript）用不了：%1\n排八字暂时不能用；请重新安装本程序。").arg(why);
}

} // namespace

class Calendar::Engine {
public:
    QJSEngine js;

    // An uncaught JavaScript exception comes back as an error value and becomes CalendarError with
    // its text.
    void load(const QString& source, const QString& name)
    {
        const QJSValue r = js.evaluate(source, name);
        if (r.isError())
            throw CalendarError(broken(r.toString()));
    }

    // Looks up the global function on each call, so the glue must already be loaded. Errors are
    // checked on the return value and on the engine's pending error, which catchError clears.
    QJSValue call(const char* function, const QJSValueList& args)
    {
        QJSValue f = js.globalObject().property(QString::fromLatin1(function));
        if (!f.isCallable())
            throw CalendarError(broken(QStringLiteral("缺少函数 %1。").arg(QString::fromLatin1(function))));
        QJSValue r = f.call(args);
        if (r.isError() || js.hasError()) {
            const QString why = r.isError() ? r.toString() : js.catchError().toString();
            throw CalendarError(broken(why));
        }
        return r;
    }
};

Calendar::Calendar() : engine_(std::make_unique<Engine>())
{
    QFile file(resourcePath);
    // The file is opened before the filter is installed, so a missing resource throws with nothing
    // to restore.
    if (!file.open(QIODevice::ReadOnly))
        throw CalendarError(broken(QStringLiteral("找不到 %1。").arg(resourcePath)));
    lintFilterBefore = QLoggingCategory::installFilter(withoutCompilerLint);
    // The guard puts the previous filter back on every exit, including when a load throws.
    struct RestoreFilter {
        ~RestoreFilter() { QLoggingCategory::installFilter(lintFilterBefore); }
    } restore;
    engine_->load(QString::fromUtf8(file.readAll()), QStringLiteral("lunar.js"));
    engine_->load(QString::fromUtf8(glue), QStringLiteral("jiaming-calendar.js"));
    // Checked after both loads; a missing global would otherwise surface only when a glue function
    // runs.
    for (const char* name : {"Solar", "Lunar", "LunarYear"})
        if (!engine_->js.globalObject().hasProperty(QString::fromLatin1(name)))
            throw CalendarError(broken(QStringLiteral("库里没有 %1。").arg(QString::fromLatin1(name))));
}

Calendar::~Calendar() = default;

Calendar::Pillars Calendar::pillars(const Moment& m, ZiConvention zi)
{
    // The library's sect is 1 for NextDay and 2 for SameDay. The array returned holds the year,
    // month, day and hour pillars, in that order.
    const QJSValue r = engine_->call("jiamingPillars", {m.year, m.month, m.day, m.hour, m.minute, m.second,
                                                        zi == ZiConvention::NextDay ? 1 : 2});
    return {r.property(0).toString(), r.property(1).toString(), r.property(2).toString(), r.property(3).toString()};
}

Calendar::LunarDate Calendar::lunarDate(int year, int month, int day)
{
    const QJSValue r = engine_->call("jiamingLunarDate", {year, month, day});
    LunarDate d;
    d.year = r.property(0).toInt();
    const int m = r.property(1).toInt();   // negative for a leap month
    d.month = m < 0 ? -m : m;
    d.leap = m < 0;
    d.day = r.property(2).toInt();
    d.text = r.property(3).toString();
    d.zodiac = r.property(4).toString();
    return d;
}

std::optional<Calendar::Term> Calendar::jieOn(int year, int month, int day)
{
    const QJSValue r = engine_->call("jiamingJieOn", {year, month, day});
    // The glue returns null when no 节 falls on that day. makeChart treats the instant returned as
    // Beijing time.
    if (r.isNull() || r.isUndefined())
        return std::nullopt;
    Term t;
    t.name = r.property(0).toString();
    t.at = {r.property(1).toInt(), r.property(2).toInt(), r.property(3).toInt(),
            r.property(4).toInt(), r.property(5).toInt(), r.property(6).toInt()};
    return t;
}

int Calendar::leapMonth(int lunarYear) { return engine_->call("jiamingLeapMonth", {lunarYear}).toInt(); }

int Calendar::daysInLunarMonth(int lunarYear, int month, bool leap)
{
    // A leap month is sent as a negative number. A result of 0 means no such month, which dayOf
    // reports as a day that does not exist.
    return engine_->call("jiamingDaysInLunarMonth", {lunarYear, leap ? -month : month}).toInt();
}

Moment Calendar::solarOfLunar(int lunarYear, int month, bool leap, int day)
{
    const QJSValue r = engine_->call("jiamingSolarOfLunar", {lunarYear, leap ? -month : month, day});
    // Only the date is filled, so hour keeps Moment's default of 12.
    return {r.property(0).toInt(), r.property(1).toInt(), r.property(2).toInt()};
}

} // namespace analysis
