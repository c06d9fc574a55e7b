#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace analysis {

// A longitude as a parent types it, in degrees east (west negative):
// "116.4", "116.4°", "116°24′", "116度24分30秒", "东经116.4", "E116.4",
// "西经73.9". Nothing for a blank text; InputError for a text that is no
// longitude or lies outside -180..180.
std::optional<double> parseLongitude(const QString& text);

// How far true solar time at a place is from Beijing time (the mean solar
// time of 120° east): four minutes a degree of longitude, plus the equation
// of time, which runs from about -14 to +16 minutes over the year.
struct SolarTimeCorrection {
    int longitudeSeconds = 0;
    int equationSeconds = 0;
    int totalSeconds() const { return longitudeSeconds + equationSeconds; }
};
// `beijing` is a date and clock time in Beijing time; its time spec is not
// used.
SolarTimeCorrection solarTimeCorrection(const QDateTime& beijing, double longitude);

// The equation of time in seconds (apparent minus mean solar time) at an
// instant given in UTC; accurate to about half a minute.
double equationOfTimeSeconds(const QDateTime& utc);

} // namespace analysis
