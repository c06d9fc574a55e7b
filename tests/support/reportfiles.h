#pragma once

// Reading back the files a report writes (the PDF's text through poppler's
// pdftotext, the CSV by the rules of RFC 4180), and a folder that cannot be
// written, for the tests of the report and of its export from the window.
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace fixtures {

// The path of a tool of poppler-utils; empty when it is not installed.
QString pdfTool(const char* name);
// What a program prints; empty when it fails.
QString run(const QString& program, const QStringList& arguments);
// The PDF's text by page, blanks collapsed to one.
QStringList pdfPages(const QString& file);
// A reader of RFC 4180: fields split by commas, records by CR LF, quoted
// fields with doubled quotes and any of these inside.
QList<QStringList> parseCsv(const QString& text);
// The files of a folder (not FullDisk's own filler).
QStringList filesIn(const QString& folder);

// A folder no one may write to, root included: a read-only tmpfs for root,
// a folder without write permission for anyone else. It holds one file,
// old.pdf.
class ReadOnlyFolder {
public:
    ReadOnlyFolder();
    ~ReadOnlyFolder();
    bool ok() const { return ok_; }
    QString path() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    bool mounted_ = false;
    bool ok_ = false;
};

} // namespace fixtures
