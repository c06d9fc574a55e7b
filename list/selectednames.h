#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <stdexcept>

namespace list {

// A file of the selected names that cannot be read or written. The message
// is meant for the user.
class FileError : public std::runtime_error {
public:
    explicit FileError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// The list of selected names as the page "已选择" holds it: lines separated
// by "\n". Appending a line keeps every line on a line of its own: after a
// text that ends with a line break (or an empty one) the line comes with a
// break of its own; after a text whose last line the user left open, the
// line goes on a new line and the text still ends without a break.
QString lineToAppend(const QString& text, const QString& line);

// The selected-names file: the whole list in GBK with CR LF line ends. Text
// that GBK cannot hold (emoji, rare characters) is written as GB18030, which
// is the same bytes for every GBK character; the file is always read as
// GB18030, so both read back exactly.
class SelectedNamesFile {
public:
    void setPath(const QString& path) { path_ = path; }
    QString path() const { return path_; }

    // The list the file holds, every line break ("\r\n", a lone "\r" or a
    // lone "\n") read as one; nothing when there is no file. A file that
    // cannot be read raises FileError, and is kept: the first save moves it
    // aside (see save).
    std::optional<QString> load();

    // Writes the whole list, replacing the file in one step: a crash or a
    // full disk leaves the old file or the new one, never a cut one. A file
    // that could not be read at the load is first renamed to a free name
    // "<file>.bak", "<file>.bak1", ...; a failure raises FileError.
    void save(const QString& text);

    // Whether the list is what the file held at the load or got at the last
    // save.
    bool holds(const QString& text) const { return text == known_; }

    // Where a file that could not be read was moved, once a save moved it.
    QString movedAsideTo() const { return movedAsideTo_; }

    static QByteArray encode(const QString& text);
    // Nothing when the bytes are not GB18030 text.
    static std::optional<QString> decode(const QByteArray& bytes);

private:
    QString path_;
    QString known_;
    bool unreadable_ = false;
    QString movedAsideTo_;
};

} // namespace list
