#pragma once

#include <QString>
#include <stdexcept>

namespace analysis {

// Input that cannot be a birth time (a day that does not exist, a year out
// of range, an unreadable longitude). The message is meant for the user.
class InputError : public std::runtime_error {
public:
    explicit InputError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromUtf8(what()); }
};

// The calendar library could not be loaded or failed inside. The message
// is meant for the user.
class CalendarError : public std::runtime_error {
public:
    explicit CalendarError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromUtf8(what()); }
};

// A failure of the analysis that the user can act on: data the data file
// lacks. The message is in Chinese and names the file.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromUtf8(what()); }
};

} // namespace analysis
