#pragma once

#include <QString>
#include <stdexcept>

namespace dict {

// Every failure of the dictionary builder. The message names the file (and
// line, where there is one) and says what is wrong with it.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromUtf8(what()); }
};

} // namespace dict
