/*
 * Reads and rewrites one section of a settings file made of "[section]" headers and "key = value"
 * lines. It works on raw bytes, so every line it does not change keeps its bytes, its comment and
 * its own line end. Both read and write first load the whole file and split it into Line records.
 * read collects and unquotes the entries of the named section. write edits matching entries in
 * place, adds missing keys to the section or a new section, and writes the whole file back. A
 * missing file reads as empty, and failures are thrown as SettingsError carrying a message for the
 * user.
 */
#include "usersettings.h"

#include "text/savefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <optional>

namespace app {

namespace {

QString nativePath(const QString& path) { return QDir::toNativeSeparators(path); }

// One line of the file, kept as its bytes and its own line end.
struct Line {
    QByteArray body;
    QByteArray end;   // "\r\n", "\n", or nothing on a last line without one
};

// The bytes of the file; nothing when there is none.
QByteArray readFile(const QString& path, bool* exists)
{
    const QFileInfo info(path);
    *exists = info.exists();
    if (!*exists)
        return {};
    QFile f(path);
    // Cleared so that the errno quoted in the messages below comes from this open or read, not
    // from some earlier call.
    errno = 0;
    if (info.isDir() || !f.open(QIODevice::ReadOnly))
        throw SettingsError(QStringLiteral("设置文件 %1 读不出来（%2）。")
                                .arg(nativePath(path), text::systemErrorText(info.isDir() ? EISDIR : errno)));
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        throw SettingsError(QStringLiteral("设置文件 %1 读不出来（%2）。").arg(nativePath(path), text::systemErrorText(errno)));
    return bytes;
}

// Cuts at each '\n' and counts a '\r' just before it as part of the end, so "a\r\nb" gives
// {"a","\r\n"} and {"b",""}. Empty input gives no lines, and joining body and end again gives back
// the input bytes.
QList<Line> splitLines(const QByteArray& bytes)
{
    QList<Line> lines;
    qsizetype start = 0;
    while (start < bytes.size()) {
        const qsizetype nl = bytes.indexOf('\n', start);
        if (nl < 0) {
            lines.append({bytes.mid(start), QByteArray()});
            break;
        }
        const bool cr = nl > start && bytes.at(nl - 1) == '\r';
        lines.append({bytes.mid(start, nl - start - (cr ? 1 : 0)), cr ? QByteArray("\r\n") : QByteArray("\n")});
        start = nl + 1;
    }
    return lines;
}

// "[name]" gives name; other lines nothing.
std::optional<QByteArray> sectionOf(const QByteArray& body)
{
    const QByteArray t = body.trimmed();
    if (!t.startsWith('['))
        return std::nullopt;
    const qsizetype close = t.indexOf(']');
    if (close < 0)
        return std::nullopt;
    // Takes the text between '[' and the first ']', trimmed, so "[ poetry ] x" gives "poetry";
    // anything after ']' is ignored.
    return t.mid(1, close - 1).trimmed();
}

// A "key = value ; comment" line, split; nothing for comments and others.
struct Entry {
    QByteArray key;
    QByteArray value;     // as written, quotes included
    QByteArray comment;   // from the blanks before ';' to the end
};
std::optional<Entry> entryOf(const QByteArray& body)
{
    const QByteArray t = body.trimmed();
    if (t.isEmpty() || t.startsWith(';') || t.startsWith('#') || t.startsWith('['))
        return std::nullopt;
    // Positions are taken in the untrimmed body, so the comment slice below keeps its leading
    // blanks.
    const qsizetype eq = body.indexOf('=');
    if (eq < 0)
        return std::nullopt;
    Entry e;
    e.key = body.left(eq).trimmed();
    bool quoted = false;
    qsizetype end = body.size();
    // A ';' inside double quotes belongs to the value, and a backslash inside quotes skips the
    // next byte. For a = "x;y" ; note, end stops at the second ';', the value is "x;y" with its
    // quotes, and the comment is " ; note".
    for (qsizetype i = eq + 1; i < body.size(); ++i) {
        const char c = body.at(i);
        if (c == '\\' && quoted)
            ++i;
        else if (c == '"')
            quoted = !quoted;
        else if (c == ';' && !quoted) {
            end = i;
            break;
        }
    }
    qsizetype valueEnd = end;
    while (valueEnd > eq + 1 && (body.at(valueEnd - 1) == ' ' || body.at(valueEnd - 1) == '\t'))
        --valueEnd;
    e.value = body.mid(eq + 1, valueEnd - eq - 1).trimmed();
    e.comment = body.mid(valueEnd);
    return e;
}

// Only a value wrapped in quotes is unescaped: a backslash takes the next byte literally and \n
// becomes a newline. A backslash right before the closing quote is kept as it is.
QString unquoted(const QByteArray& raw)
{
    if (raw.size() < 2 || !raw.startsWith('"') || !raw.endsWith('"'))
        return QString::fromUtf8(raw);
    QByteArray out;
    for (qsizetype i = 1; i + 1 < raw.size(); ++i) {
        char c = raw.at(i);
        if (c == '\\' && i + 2 < raw.size()) {
            c = raw.at(++i);
            if (c == 'n')
                c = '\n';
        }
        out.append(c);
    }
    return QString::fromUtf8(out);
}

// Quotes a value that has outer blanks, control bytes or any byte the parser treats specially.
// Inside the quotes, '"' and '\' get a backslash, a newline becomes \n and '\r' is dropped. For
// example, a,b is written as "a,b", while plain text stays bare.
QByteArray quotedIfNeeded(const QString& value)
{
    const QByteArray v = value.toUtf8();
    bool plain = v == v.trimmed();
    for (char c : v)
        if (c == ';' || c == '#' || c == '"' || c == '\\' || c == ',' || c == '=' || (c >= 0 && c < 0x20))
            plain = false;
    if (plain)
        return v;
    QByteArray q("\"");
    for (char c : v) {
        if (c == '"' || c == '\\')
            q.append('\\');
        if (c == '\n') {
            q.append("\\n");
            continue;
        }
        if (c == '\r')
            continue;
        q.append(c);
    }
    return q.append('"');
}

} // namespace

// Every section with this name is read, and a key met again replaces the earlier value in the map.
QMap<QString, QString> UserSettings::read(const QString& section) const
{
    bool exists = false;
    const QList<Line> lines = splitLines(readFile(file_, &exists));
    const QByteArray wanted = section.toUtf8();
    QMap<QString, QString> values;
    bool inside = false;
    for (const Line& l : lines) {
        if (const auto s = sectionOf(l.body)) {
            inside = *s == wanted;
            continue;
        }
        if (!inside)
            continue;
        if (const auto e = entryOf(l.body))
            values.insert(QString::fromUtf8(e->key), unquoted(e->value));
    }
    return values;
}

void UserSettings::write(const QString& section, const QList<QPair<QString, QString>>& values,
                         const text::FileCalls& calls)
{
    bool exists = false;
    QList<Line> lines = splitLines(readFile(file_, &exists));
    // New lines get the file's own line end, taken from its first line that has one, or "\n" when
    // no line has one.
    QByteArray eol("\n");
    for (const Line& l : lines)
        if (!l.end.isEmpty()) {
            eol = l.end;
            break;
        }

    const QByteArray wanted = section.toUtf8();
    QList<bool> done(values.size(), false);
    qsizetype header = -1;       // the line of the section's header
    qsizetype lastContent = -1;  // its last line that is not blank
    bool inside = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (const auto s = sectionOf(lines[i].body)) {
            // Only the first header with this name is edited; a later section with the same name
            // is left as it is. lastContent starts at the header, so keys for an empty section go
            // right below it.
            inside = header < 0 && *s == wanted;
            if (inside)
                header = lastContent = i;
            continue;
        }
        if (!inside)
            continue;
        if (!lines[i].body.trimmed().isEmpty())
            lastContent = i;
        const auto e = entryOf(lines[i].body);
        if (!e)
            continue;
        // Every matching line is rewritten with the key as written and the comment kept, but the
        // blanks around '=' are dropped: books = a ; x set to b,c becomes books="b,c" ; x.
        for (int k = 0; k < values.size(); ++k)
            if (e->key == values[k].first.toUtf8()) {
                lines[i].body = e->key + '=' + quotedIfNeeded(values[k].second) + e->comment;
                done[k] = true;
            }
    }

    QList<Line> added;
    for (int k = 0; k < values.size(); ++k)
        if (!done[k])
            added.append({values[k].first.toUtf8() + '=' + quotedIfNeeded(values[k].second), eol});
    // Missing keys go after the section's last non-blank line, so blank lines before the next
    // section stay where they are.
    qsizetype at = lastContent + 1;
    if (header < 0) {
        // A new section at the end, set off by a blank line.
        QList<Line> block;
        if (!lines.isEmpty() && !lines.last().body.trimmed().isEmpty())
            block.append({QByteArray(), eol});
        block.append({'[' + wanted + ']', eol});
        added = block + added;
        at = lines.size();
    }
    if (!added.isEmpty()) {
        // A last line without a line end gets one; otherwise the first added line would run on
        // into it.
        if (at > 0 && lines[at - 1].end.isEmpty())
            lines[at - 1].end = eol;
        for (qsizetype i = 0; i < added.size(); ++i)
            lines.insert(at + i, added[i]);
    }

    QByteArray bytes;
    for (const Line& l : lines)
        bytes += l.body + l.end;

    // On a fresh account the settings folder does not exist yet: the first
    // setting the program keeps makes it.
    const QString folder = QFileInfo(file_).absolutePath();
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder))
        throw SettingsError(QStringLiteral("设置没能存进文件 %1：建不了它所在的文件夹 %2。请看看这个文件夹的上一级能否写入、磁盘是否已满。")
                                .arg(nativePath(file_), nativePath(folder)));
    QString why;
    // Both failures are thrown: Failed leaves the old file in place, while Unconfirmed means the
    // bytes were written but not confirmed on disk.
    switch (text::writeWholeFile(file_, bytes, &why, calls)) {
    case text::WriteOutcome::Written:
        return;
    case text::WriteOutcome::Failed:
        throw SettingsError(QStringLiteral("设置没能存进文件 %1（%2）。文件还是原来的样子；请看看磁盘是否已满、文件夹能否写入。")
                                .arg(nativePath(file_), why));
    case text::WriteOutcome::Unconfirmed:
        throw SettingsError(QStringLiteral("设置已存进文件 %1，但系统没能确认它已写到磁盘上（%2）：万一这时断电，"
                                           "文件可能还是原来的样子。请检查磁盘。")
                                .arg(nativePath(file_), why));
    }
}

} // namespace app
