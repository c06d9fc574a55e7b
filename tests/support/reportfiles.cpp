/*
 * Reads report output back for checking. pdfPages runs pdftotext through run() and splits its text
 * into pages, parseCsv splits CSV text into records and fields, and filesIn lists a folder.
 * ReadOnlyFolder makes a folder in which writes fail. For root, which passes permission checks, it
 * remounts a tmpfs read-only; for anyone else it clears the owner's write bit. The destructor
 * undoes either so QTemporaryDir can delete the folder.
 */
#include "reportfiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <sys/mount.h>
#include <unistd.h>

namespace fixtures {

// Searches PATH, so a tool outside it counts as not installed.
QString pdfTool(const char* name) { return QStandardPaths::findExecutable(QString::fromLatin1(name)); }

QString run(const QString& program, const QStringList& arguments)
{
    QProcess p;
    p.start(program, arguments);
    // A timeout or a non-zero exit gives an empty text, the same as no output. An empty program
    // path, such as pdfTool's when the tool is missing, fails to start and also gives an empty
    // text.
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

QStringList pdfPages(const QString& file)
{
    // "-" sends the text to standard output; pdftotext separates pages with form feeds.
    const QString text = run(pdfTool("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), file,
                                                   QStringLiteral("-")});
    QStringList pages = text.split(QLatin1Char('\f'));
    // A text ending in a form feed leaves an empty last piece, which is not a page.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    for (QString& page : pages)
        page.replace(QRegularExpression(QStringLiteral("[ \\t]+")), QStringLiteral(" "));
    return pages;
}

QList<QStringList> parseCsv(const QString& text)
{
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    // quoted marks a field that began with a quote. A quote anywhere else is kept as text: a"b
    // stays a"b, and "x"y reads as xy.
    bool inQuotes = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (inQuotes) {
            if (c == QLatin1Char('"')) {
                // A doubled quote inside quotes is one quote: "x""y" reads as x"y.
                if (i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    inQuotes = false;
                }
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"') && field.isEmpty() && !quoted) {
            inQuotes = quoted = true;
        } else if (c == QLatin1Char(',')) {
            row << field;
            field.clear();
            quoted = false;
        } else if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) {
            row << field;
            rows << row;
            row.clear();
            field.clear();
            quoted = false;
            ++i;
        } else {
            field += c;
        }
    }
    // Adds a last record that had no CR LF after it, so "a,b" and "a,b\r\n" both give one record
    // [a, b].
    if (!field.isEmpty() || !row.isEmpty()) {
        row << field;
        rows << row;
    }
    return rows;
}

QStringList filesIn(const QString& folder)
{
    QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    // This is the name of the file FullDisk::fill() creates.
    files.removeAll(QStringLiteral("filler"));   // FullDisk's own
    return files;
}


ReadOnlyFolder::ReadOnlyFolder()
{
    const QByteArray where = QFile::encodeName(dir_.path());
    QFile old(dir_.filePath(QStringLiteral("old.pdf")));
    // Root ignores permission bits, so only a read-only mount keeps it from writing.
    if (::geteuid() == 0) {
        if (::mount("tmpfs", where.constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k") != 0)
            return;
        mounted_ = true;
        // old.pdf must be written before the remount, since nothing can be written afterwards.
        old.open(QIODevice::WriteOnly);
        old.write("old");
        old.close();
        ok_ = ::mount(nullptr, where.constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    } else {
        old.open(QIODevice::WriteOnly);
        old.write("old");
        old.close();
        // The file is written first for the same reason; ok_ reports whether dropping the write
        // bit worked.
        ok_ = QFile::setPermissions(dir_.path(), QFile::ReadOwner | QFile::ExeOwner);
    }
}

ReadOnlyFolder::~ReadOnlyFolder()
{
    if (mounted_)
        ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
    else
        QFile::setPermissions(dir_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace fixtures
