#pragma once

#include <QList>
#include <QString>

namespace generate {
struct PoemSource;
}

namespace app {

// The source of a name from poetry, as the page "五格" shows it after the
// five grids: of its best line (the first of `sources`) the book, section,
// title and author, the whole line with the name's characters marked, the
// line as written where its conversion to simplified characters may be
// wrong; then how many more lines give the name (`lines`, all of them, as
// tName.PoemCount counts them) and each of them (the rest of `sources`)
// with its book, title and author.
QString poemSectionHtml(const QList<generate::PoemSource>& sources, const QString& name, int lines);

// The same in one line of plain text, for the details memo:
// "出自诗经·国风·周南《关雎》：窈窕淑女，君子好逑。"
QString poemSourceLine(const generate::PoemSource& source);
// The memo's line after it for a name that `lines` lines give (none for
// one line): how many more, and where they are listed.
QString otherLinesLine(int lines);

} // namespace app
