/*
 * Builds a name's poetry source in two forms: HTML for the page, and plain text for the memo. In
 * the HTML, markedLine puts each character that generate::namePlaces finds in bold red.
 * poemSectionHtml shows the first source in full and lists the rest of `sources`. Both forms use
 * bookAndTitle for the heading, and the HTML escapes every piece of data text.
 */
#include "poemsection.h"

#include "generate/poetry.h"

namespace app {

namespace {

// Gives plain text that callers escape themselves. With book "诗经", section "周南" and title "关雎" it
// gives "诗经·周南《关雎》"; an empty section drops the "·".
QString bookAndTitle(const generate::PoemSource& s)
{
    QString text = s.book;
    if (!s.section.isEmpty())
        text += QStringLiteral("·") + s.section;
    return text + QStringLiteral("《%1》").arg(s.title);
}

// The line with the name's characters in bold red; the line as it stands
// when it does not hold them in order.
QString markedLine(const QString& line, const QString& name)
{
    const QList<int> places = generate::namePlaces(line, name);
    QString html;
    qsizetype from = 0;
    // Each place opens a red span after the plain text since the previous mark. For example,
    // "窈窕淑女" with places {2, 3} gives "窈窕", then 淑 and 女 each in its own span, then nothing after.
    for (const int at : places) {
        // A character outside the Basic Multilingual Plane takes two UTF-16 units, and both go
        // into one span so the pair is never split.
        const qsizetype length = line.at(at).isHighSurrogate() && at + 1 < line.size() ? 2 : 1;
        html += line.mid(from, at - from).toHtmlEscaped();
        html += QStringLiteral("<span style=\"color:#c00000;\"><b>%1</b></span>").arg(line.mid(at, length).toHtmlEscaped());
        from = at + length;
    }
    // With no places, this is the whole line escaped.
    return html + line.mid(from).toHtmlEscaped();
}

} // namespace

QString poemSectionHtml(const QList<generate::PoemSource>& sources, const QString& name, int lines)
{
    if (sources.isEmpty())
        return QString();
    const generate::PoemSource& s = sources.first();
    QString h = QStringLiteral("<h3 style=\"margin-bottom:2px;\">出处</h3>");
    QString from = bookAndTitle(s).toHtmlEscaped();
    if (!s.author.isEmpty())
        from += QStringLiteral("　%1").arg(s.author.toHtmlEscaped());
    if (s.number > 0)
        from += QStringLiteral("　第 %1 句").arg(s.number);
    h += QStringLiteral("<p style=\"margin-top:0;\">%1</p>").arg(from);
    h += QStringLiteral("<p style=\"font-size:x-large;\">%1</p>").arg(markedLine(s.line, name));
    if (!s.original.isEmpty())
        h += QStringLiteral("<p style=\"color:#707070;\">原句：%1（由繁体转为简体时，这一句有的字可能转得不准，以原句为准）</p>")
                 .arg(s.original.toHtmlEscaped());
    // `lines` counts every line, the first included, so 4 lines reads "另外 3 句". The list itself
    // shows whatever `sources` holds after the first.
    if (lines > 1) {
        h += QStringLiteral("<p style=\"color:#707070;margin-bottom:0;\">“%1”还出自另外 %2 句诗：</p>")
                 .arg(name.toHtmlEscaped())
                 .arg(lines - 1);
        h += QStringLiteral("<ol style=\"margin-top:0;\">");
        for (qsizetype i = 1; i < sources.size(); ++i) {
            const generate::PoemSource& o = sources.at(i);
            QString where = bookAndTitle(o).toHtmlEscaped();
            if (!o.author.isEmpty())
                where += QStringLiteral("　%1").arg(o.author.toHtmlEscaped());
            h += QStringLiteral("<li>%1　<span style=\"color:#707070;\">%2</span></li>").arg(markedLine(o.line, name), where);
        }
        h += QStringLiteral("</ol>");
    }
    return h;
}

QString poemSourceLine(const generate::PoemSource& s)
{
    QString text = QStringLiteral("出自") + bookAndTitle(s);
    if (!s.author.isEmpty())
        text += QStringLiteral("（%1）").arg(s.author);
    return text + QStringLiteral("：") + s.line;
}

QString otherLinesLine(int lines)
{
    if (lines <= 1)
        return QString();
    return QStringLiteral("还出自另外 %1 句诗，“五格”页列出每一句。").arg(lines - 1);
}

} // namespace app
