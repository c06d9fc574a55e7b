#pragma once

#include <QString>

namespace generate {
struct PoemSource;
}

namespace app {

// The source of a name from poetry, as the page "五格" shows it after the
// five grids: the book, section, title and author, the whole line with the
// name's characters marked, the line as written where its conversion to
// simplified characters may be wrong, and how many more lines give the
// name (`otherLines`).
QString poemSectionHtml(const generate::PoemSource& source, const QString& name, int otherLines);

// The same in one line of plain text, for the details memo:
// "出自诗经·国风·周南《关雎》：窈窕淑女，君子好逑。"
QString poemSourceLine(const generate::PoemSource& source);

} // namespace app
