#pragma once

#include <QString>
#include <stdexcept>

namespace text {

// The base of the errors whose message is for a person: the text is kept
// as UTF-8 in what(), and message() gives it back as it was written. Each
// layer derives its own error types (`using MessageError::MessageError;`)
// so that callers can tell them apart.
class MessageError : public std::runtime_error {
public:
    explicit MessageError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromUtf8(what()); }
};

} // namespace text
