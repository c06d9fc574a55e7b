#pragma once

#include <QString>
#include <QTime>

namespace analysis {

// A birth time as a parent types it, on the 24-hour clock, read as a whole:
//   "0830", "830"       hours and minutes without a separator (4 or 3 digits)
//   "8:30", "08:30"     with ":", "：", ".", "点", "时", "h" or a blank between
//   "20:15", "2015", "23:46"
//   "8点30分", "8点5分", "8点半", "8点整"
//   "15", "8点"         an hour alone is that full hour (15:00, 08:00)
// Full-width digits count as digits. InputError, with a message for the
// user, for anything else: an empty text, an hour past 23 (24:00 is 0:00 of
// the next day, so the date must change too), minutes past 59, seconds,
// five digits or more, "下午" and the like (the 24-hour clock leaves no
// doubt about 12 o'clock).
struct TypedTime {
    QTime time;
    bool hourOnly = false;   // only the hour was typed ("15", "8点")
};
TypedTime parseClockTime(const QString& text);

} // namespace analysis
