#include "poemsection.h"

#include "generate/poetry.h"

namespace app {

namespace {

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
    for (const int at : places) {
        const qsizetype length = line.at(at).isHighSurrogate() && at + 1 < line.size() ? 2 : 1;
        html += line.mid(from, at - from).toHtmlEscaped();
        html += QStringLiteral("<span style=\"color:#c00000;\"><b>%1</b></span>").arg(line.mid(at, length).toHtmlEscaped());
        from = at + length;
    }
    return html + line.mid(from).toHtmlEscaped();
}

} // namespace

QString poemSectionHtml(const generate::PoemSource& s, const QString& name, int otherLines)
{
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
    if (otherLines > 0)
        h += QStringLiteral("<p style=\"color:#707070;\">“%1”还出自另外 %2 句诗，名单里每句各占一行。</p>")
                 .arg(name.toHtmlEscaped())
                 .arg(otherLines);
    return h;
}

QString poemSourceLine(const generate::PoemSource& s)
{
    QString text = QStringLiteral("出自") + bookAndTitle(s);
    if (!s.author.isEmpty())
        text += QStringLiteral("（%1）").arg(s.author);
    return text + QStringLiteral("：") + s.line;
}

} // namespace app
