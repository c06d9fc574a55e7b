#pragma once

#include <QString>
#include <stdexcept>

namespace analysis {

// A failure of the analysis that the user can act on: data the data file
// lacks. The message is in Chinese and names the file.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromUtf8(what()); }
};

} // namespace analysis
