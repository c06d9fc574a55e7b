#pragma once

#include "report.h"

#include <QByteArray>
#include <QFont>
#include <QStringList>

class QPagedPaintDevice;

// The report as pages: the surname and the date on the first page, then
// each name (in large characters, pinyin, the meaning of each character,
// the score's parts as bars, the 五格 table, the elements as bars, the birth
// time's proposal, the source line). A name is moved to the next page
// whole when it does not fit on what is left of a page. Needs a
// QGuiApplication (fonts); no widgets.
namespace report {

// The families the report's text asks for, best first: TrueType fonts
// that Debian ships, whose character maps give each glyph one character, so
// that the PDF's text can be read back (searched, copied, pdftotext). In
// the OpenType Noto CJK fonts the characters 金, 木, 大 … share their glyphs
// with code points of the Kangxi radicals block, and Qt's PDF writer names
// such a glyph by the lowest code point: 大吉 would read back as ⼤吉.
QStringList fontFamilies();
// The report's font at `pointSize`.
QFont reportFont(double pointSize = 10);

// Paints the report on any paged device: a QPrinter that the system's
// print dialog set up, or a QPdfWriter. Returns the number of pages, or 0
// when the device cannot be painted on (a printer that is not available),
// with `message` saying so in Chinese.
int paintReport(const Report& report, QPagedPaintDevice& device, QString* message = nullptr);

// The report as a PDF file's bytes: A4, 300 dots per inch, the glyphs used
// embedded.
QByteArray toPdf(const Report& report);

// Write the PDF or the CSV (csv.h) whole at `path`; false with `message`
// (in Chinese: what happened, in which folder, what to do) when the file
// could not be written, and then nothing is left half written.
bool writePdf(const Report& report, const QString& path, QString* message);
bool writeCsv(const Report& report, const QString& path, QString* message);

} // namespace report
