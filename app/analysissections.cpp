/*
 * Builds the HTML sections of a name's analysis from plain values and keeps no state of its own.
 * wugeHtml draws the strokes, the grid table and 三才. scoreHtml lists a Score line by line.
 * chosenElementsHtml says how the name's elements fit a birth-time choice. nameCheckHtml puts
 * these in order for a typed name, adding each character's reading and meaning and the poem lines
 * that hold the given name. Text from the data goes through esc before it enters the markup, while
 * fragments returned by these helpers are appended as they are.
 */
#include "analysissections.h"

#include "analysis/score.h"
#include "analysis/wugeanalysis.h"
#include "namecheck.h"
#include "poemsection.h"

namespace app {

namespace {

// Escapes &, <, > and double quotes, so a name or meaning shows as text and cannot open a tag
// inside the surrounding markup.
QString esc(const QString& s) { return s.toHtmlEscaped(); }

// Good classes in red, as on a red envelope; bad ones in a quiet grey-blue.
QString luckHtml(analysis::Luck luck)
{
    using analysis::Luck;
    // DaJi and Ji share the same red, and only DaJi is made bold below. BanJi gets a brown, and
    // every other value falls through to the grey-blue.
    const char* colour = luck == Luck::DaJi    ? "#c00000"
                         : luck == Luck::Ji    ? "#c00000"
                         : luck == Luck::BanJi ? "#a06000"
                                               : "#44607c";
    // The label is escaped before it is wrapped, so the span and the optional <b> are the only
    // markup the result carries.
    const QString text = esc(analysis::luckText(luck));
    return QStringLiteral("<span style=\"color:%1;\">%2</span>")
        .arg(QLatin1String(colour), luck == Luck::DaJi ? QStringLiteral("<b>%1</b>").arg(text) : text);
}

} // namespace

QString wugeHtml(const analysis::WuGeAnalysis& a)
{
    using analysis::Grid;
    QString h;
    h += QStringLiteral("<h2 style=\"margin-bottom:2px;\">%1</h2>").arg(esc(a.fullName()));
    h += QStringLiteral("<p style=\"margin-top:0;\"><b>%1</b></p>").arg(esc(a.summary()));

    QStringList chars;
    // Surname characters come before given ones, so the stroke list reads in the order of the full
    // name.
    for (const auto* part : {&a.surname, &a.given}) {
        for (const analysis::CharStrokes& c : *part) {
            // When the form counted for strokes differs from the written character, both are
            // shown, the counted form in brackets after 繁体; otherwise the character stands alone.
            const QString form = c.form == c.character ? esc(c.character)
                                                       : QStringLiteral("%1（繁体%2）").arg(esc(c.character), esc(c.form));
            chars << QStringLiteral("%1 <b>%2</b> 画").arg(form).arg(c.strokes);
        }
    }
    h += QStringLiteral("<p>康熙笔画：%1</p>").arg(chars.join(QStringLiteral("，")));

    h += QStringLiteral("<table cellspacing=\"0\" cellpadding=\"3\" border=\"1\" style=\"border-color:#b0b0b0;\">"
                        "<tr style=\"background:#eeeeee;\"><th>格</th><th>数</th><th>计算</th><th>五行</th>"
                        "<th>吉凶</th><th>数理</th></tr>");
    // One table row per grid, in the order a.grids holds them.
    for (const analysis::GridReading& g : a.grids) {
        QString number = QString::number(g.number);
        // A folded number differs from the raw one only when it was reduced for reading. As the
        // note below says, a number over 81 loses 80, so a raw 90 shows as "90（按 10 论）".
        if (g.folded != g.number)
            number += QStringLiteral("（按 %1 论）").arg(g.folded);
        h += QStringLiteral("<tr><td>%1</td><td align=\"right\">%2</td><td>%3</td><td align=\"center\">%4</td>"
                            "<td align=\"center\">%5</td><td>%6</td></tr>")
                 .arg(esc(analysis::gridName(g.grid)), number, esc(g.formula), esc(g.element), luckHtml(g.reading.luck),
                      esc(g.reading.meaning));
    }
    h += QStringLiteral("</table>");

    // 三才 comes from the elements of three of the grids and gets its own luck class and meaning,
    // shown after the table.
    h += QStringLiteral("<p><b>三才</b>（天格、人格、地格的五行）：%1 %2<br>%3</p>")
             .arg(esc(a.sanCai), luckHtml(a.sanCaiReading.luck), esc(a.sanCaiReading.meaning));
    // The closing grey note restates the stroke-counting and number-folding rules that the table
    // above applies.
    h += QStringLiteral("<p style=\"color:#707070;\">笔画按康熙字典计：用繁体字形，偏旁按原字算"
                        "（氵算水 4 画，艹算艸 6 画，左阝算阜 8 画，右阝算邑 7 画），一至十按数值算。"
                        "数字的五行看个位：1、2 木，3、4 火，5、6 土，7、8 金，9、0 水；超过 81 的数减去 80 再论吉凶。</p>");
    return h;
}

QString scoreHtml(const analysis::Score& score, const QVariant& stored)
{
    // lines() gives the total first and then one line per part. The loop below relies on
    // lines.at(i) matching score.parts.at(i - 1).
    const QStringList lines = score.lines();
    QString h = QStringLiteral("<h3 style=\"margin-bottom:2px;\">%1 <span style=\"font-weight:normal;\">（满分 100）</span></h3>")
                    .arg(esc(lines.first()));
    h += QStringLiteral("<ul style=\"margin-top:0;\">");
    for (int i = 1; i < lines.size(); ++i) {
        // The faults that hold the total down: a bad sound, a pair held down.
        const QString& title = score.parts.at(i - 1).title;
        // Only two parts can turn red: the 谐音 part while soundsLike is not empty, and the 搭配 part
        // while held is set. Any other part, or these two without their fault, stays plain.
        const bool warning = (title == QStringLiteral("谐音") && !score.soundsLike.isEmpty())
            || (title == QStringLiteral("搭配") && score.held);
        h += warning ? QStringLiteral("<li><span style=\"color:#c00000;\"><b>%1</b></span></li>").arg(esc(lines.at(i)))
                     : QStringLiteral("<li>%1</li>").arg(esc(lines.at(i)));
    }
    h += QStringLiteral("</ul>");
    // A null stored value means the list has no score for the name, and an equal one adds nothing.
    // With stored 82 and a fresh total of 79, the grey note names 82.
    if (!stored.isNull() && stored.toInt() != score.total)
        h += QStringLiteral("<p style=\"color:#707070;\">名单里记的是 %1 分：那是按生成名字时的姓、“去男”“去女”和生辰所选的五行算的。</p>")
                 .arg(stored.toInt());
    return h;
}

QString chosenElementsHtml(analysis::ElementSet chosen, const QString& nameElements)
{
    // With no birth-time choice the section is an empty string, so callers can append the result
    // without checking first.
    if (chosen.isEmpty())
        return QString();
    const QString fit = analysis::describeNameFit(nameElements, chosen);
    return QStringLiteral("<p><b>生辰用字</b>（生辰分字所选：%1）：%2</p>").arg(esc(chosen.text()), esc(fit));
}

QString nameCheckHtml(const NameCheck& c, analysis::ElementSet chosen)
{
    QString h;
    // Without a five-grid analysis the heading is still written from the full name, followed by
    // the reason the grids could not be computed.
    if (c.wuge) {
        h += wugeHtml(*c.wuge);
    } else {
        h += QStringLiteral("<h2 style=\"margin-bottom:2px;\">%1</h2>").arg(esc(c.fullName()));
        h += QStringLiteral("<p style=\"margin-top:0;\">五格算不出来：%1</p>").arg(esc(c.wugeProblem));
    }

    h += QStringLiteral("<h3 style=\"margin-bottom:2px;\">读音和字义</h3><p style=\"margin-top:0;\">%1</p>")
             .arg(esc(c.pinyin()));
    h += QStringLiteral("<ul style=\"margin-top:0;\">");
    // One loop serves both character lists. given tells them apart by the list's address, so
    // surname characters get only their reading and the mark 姓.
    for (const auto* part : {&c.surnameChars, &c.givenChars}) {
        const bool given = part == &c.givenChars;
        for (const CheckedChar& ch : *part) {
            QString line = QStringLiteral("<b>%1</b> %2").arg(esc(ch.character), esc(ch.reading));
            if (!given) {
                line += QStringLiteral("：姓");
            } else {
                line += QStringLiteral("：%1").arg(ch.meaning.isEmpty() ? QStringLiteral("（字义未收）") : esc(ch.meaning));
                if (!ch.element.isEmpty())
                    line += QStringLiteral("；五行%1").arg(esc(ch.element));
                // The other readings are those in ch.readings besides the one used. With readings
                // {a, b} and reading a, the line mentions b as an alternative.
                QStringList others = ch.readings;
                others.removeAll(ch.reading);
                if (!others.isEmpty())
                    line += QStringLiteral("<span style=\"color:#707070;\">（名字里也读 %1，可在“测名”旁选读音）</span>")
                                .arg(esc(others.join(QStringLiteral("、"))));
            }
            h += QStringLiteral("<li>%1</li>").arg(line);
        }
    }
    h += QStringLiteral("</ul>");

    // A null QVariant is passed because a typed name has no stored score to compare against.
    h += scoreHtml(c.score, QVariant());

    if (c.poemLineCount > 0) {
        h += poemSectionHtml(c.poemLines, c.given, c.poemLineCount);
        // poemLineCount counts every matching line, while poemLines may hold fewer. With 12
        // counted and 5 held, the note reads 共 12 句，这里列出前 5 句.
        if (c.poemLineCount > c.poemLines.size())
            h += QStringLiteral("<p style=\"color:#707070;\">共 %1 句，这里列出前 %2 句。</p>")
                     .arg(c.poemLineCount)
                     .arg(c.poemLines.size());
    } else {
        // With no matching line, the section still appears and says that no collected poem holds
        // the given name's characters in order.
        h += QStringLiteral("<h3 style=\"margin-bottom:2px;\">出处</h3><p style=\"margin-top:0;\">"
                            "所收的诗词里没有一句按顺序含有“%1”。</p>")
                 .arg(esc(c.given));
    }
    h += chosenElementsHtml(chosen, c.elements);
    return h;
}

} // namespace app
