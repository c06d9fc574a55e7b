#pragma once

#include "text/messageerror.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

namespace app {

// A settings file that cannot be read or written. The message is meant for
// the user: it names the file and says what is left as it was.
class SettingsError : public text::MessageError {
public:
    using MessageError::MessageError;
};

// The settings file jiaming.ini, one section at a time. The user writes
// parts of it by hand (the addresses of [hosts], with comments), so writing
// a section keeps every other byte of the file: other sections, comments,
// blank lines, line ends, and the comments after the values it changes.
// A write replaces the file in one step through a temporary file; when any
// step fails the file stays as it was.
class UserSettings {
public:
    explicit UserSettings(const QString& file) : file_(file) {}
    QString file() const { return file_; }

    // The keys and values of a section. Nothing when the file or the
    // section does not exist; SettingsError when the file exists but
    // cannot be read.
    QMap<QString, QString> read(const QString& section) const;

    // Sets keys of a section: the line of each key gets its new value, a
    // missing key goes at the end of the section, a missing section at the
    // end of the file. Values are single-line texts; one with characters
    // the format reserves is written in quotes. SettingsError when the file
    // cannot be read or written.
    void write(const QString& section, const QList<QPair<QString, QString>>& values);

private:
    QString file_;
};

} // namespace app
