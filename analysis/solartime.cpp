/*
 * Turns a typed birthplace longitude and a Beijing clock time into the seconds by which true solar
 * time there differs from Beijing time. parseLongitude yields signed degrees east.
 * solarTimeCorrection moves the Beijing time to UTC and pairs the offset from 120° with
 * equationOfTimeSeconds at that instant; the functions share no state.
 */
#include "solartime.h"

#include "error.h"
#include "text/characters.h"

#include <QRegularExpression>
#include <cmath>

namespace analysis {

std::optional<double> parseLongitude(const QString& typed)
{
    // Inner whitespace is squeezed and then every space removed, so "E 116 ° 24 ′" reaches the
    // markers and the pattern as "E116°24′".
    QString t = typed.simplified();
    t.remove(QLatin1Char(' '));
    if (t.isEmpty())
        return std::nullopt;
    // Quoted in the message, cut to a readable length: a pasted page would
    // make the message (and the dialog showing it) as wide as itself.
    const QString shown = text::shortened(typed.trimmed(), 24);
    // A west marker at either end flips the sign and is stripped. East markers and a leading minus
    // are handled only while the sign is still positive, so "W-73.9" keeps its minus and fails the
    // pattern.
    double sign = 1;
    for (const QString& west : {QStringLiteral("西经"), QStringLiteral("W"), QStringLiteral("w")})
        if (t.startsWith(west) || t.endsWith(west)) {
            sign = -1;
            t = t.startsWith(west) ? t.mid(west.size()) : t.chopped(west.size());
        }
    for (const QString& east : {QStringLiteral("东经"), QStringLiteral("E"), QStringLiteral("e")})
        if (sign > 0 && (t.startsWith(east) || t.endsWith(east)))
            t = t.startsWith(east) ? t.mid(east.size()) : t.chopped(east.size());
    if (t.startsWith(QLatin1Char('-')) && sign > 0) {
        sign = -1;
        t = t.mid(1);
    }
    // Minutes need the degree mark and seconds need the minute mark, so "116°24′" matches and "116
    // 24" does not.
    static const QRegularExpression form(QStringLiteral(
        "^(\\d{1,3}(?:\\.\\d+)?)(?:[°度](?:(\\d{1,2}(?:\\.\\d+)?)[′'分](?:(\\d{1,2}(?:\\.\\d+)?)[″\"秒])?)?)?$"));
    const auto m = form.match(t);
    const QString hint = QStringLiteral("请填出生地的东经度数，例如北京 116.4，或 116°24′；不知道可以不填，就按北京时间算。");
    if (!m.hasMatch())
        throw InputError(QStringLiteral("经度“%1”看不懂。").arg(shown) + hint);
    const double degrees = m.captured(1).toDouble();
    const double minutes = m.captured(2).isEmpty() ? 0 : m.captured(2).toDouble();
    const double seconds = m.captured(3).isEmpty() ? 0 : m.captured(3).toDouble();
    // Fractional degrees followed by minutes, as "116.5°30′", are refused as well.
    if (minutes >= 60 || seconds >= 60 || (!m.captured(2).isEmpty() && m.captured(1).contains(QLatin1Char('.'))))
        throw InputError(QStringLiteral("经度“%1”看不懂：分和秒都应小于 60。").arg(shown) + hint);
    // Example: "116°24′" gives 116 + 24/60 = 116.4. Exactly 180 still passes.
    const double value = degrees + minutes / 60 + seconds / 3600;
    if (value > 180)
        throw InputError(QStringLiteral("经度“%1”超出了 0–180 度。").arg(shown) + hint);
    return sign * value;
}

double equationOfTimeSeconds(const QDateTime& utc)
{
    // The Fourier series of the NOAA solar calculator (after Spencer, 1971).
    const QDateTime u = utc.toUTC();
    const int daysInYear = QDate::isLeapYear(u.date().year()) ? 366 : 365;
    const double hours = u.time().msecsSinceStartOfDay() / 3600000.0;
    // g is the year's fraction in radians from noon UTC on January 1. At that instant g = 0 and
    // the series gives 229.18 × (0.000075 + 0.001868 − 0.014615) ≈ −2.90 minutes, about −174
    // seconds.
    const double g = 2 * M_PI / daysInYear * (u.date().dayOfYear() - 1 + (hours - 12) / 24);
    const double minutes = 229.18
                           * (0.000075 + 0.001868 * std::cos(g) - 0.032077 * std::sin(g)
                              - 0.014615 * std::cos(2 * g) - 0.040849 * std::sin(2 * g));
    return minutes * 60;
}

SolarTimeCorrection solarTimeCorrection(const QDateTime& beijing, double longitude)
{
    // The date and clock are reread as UTC and moved back eight hours, so the spec of `beijing`
    // has no effect: 08:00 becomes 00:00 UTC.
    const QDateTime utc = QDateTime(beijing.date(), beijing.time(), Qt::UTC).addSecs(-8 * 3600);
    SolarTimeCorrection c;
    // 240 seconds a degree from 120° east: longitude 116.4 gives −3.6 × 240 = −864. lround rounds
    // halves away from zero.
    c.longitudeSeconds = int(std::lround((longitude - 120.0) * 240.0));
    c.equationSeconds = int(std::lround(equationOfTimeSeconds(utc)));
    return c;
}

} // namespace analysis
