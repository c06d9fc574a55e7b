/*
 * Lays out a Report as printed pages. Composer turns the title and each name into Sections:
 * closures that only measure when given no painter and paint when given one. paginate measures
 * every Section once and assigns each one a page and a top. paintReport then calls each placed
 * Section with the painter and adds a footer to every page. Sheet converts millimetres and points
 * for the device in use, so the same code serves a printer and the in-memory PDF that writePdf
 * saves.
 */
#include "pages.h"

#include "csv.h"
#include "save.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>
#include <algorithm>
#include <functional>
#include <vector>

namespace report {

// The list is a fallback order: setFamilies tries each family in turn when the one before it lacks
// a glyph or is not installed.
QStringList fontFamilies()
{
    // fonts-droid-fallback is a dependency of the package; the others are
    // TrueType CJK fonts a system may have besides. Droid Sans Fallback has
    // no Latin letters: pinyin and figures come from the system's sans-serif
    // font (DejaVu Sans on Debian), TrueType too.
    return {QStringLiteral("Droid Sans Fallback"), QStringLiteral("WenQuanYi Micro Hei"),
            QStringLiteral("WenQuanYi Zen Hei"), QStringLiteral("AR PL UMing CN")};
}

// Every font in the report is built here, so each size shares the same family list, style hint and
// normal weight.
QFont reportFont(double pointSize)
{
    QFont font;
    font.setFamilies(fontFamilies());
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(pointSize);
    // No bold anywhere: these fonts have none, and a synthesised bold may be
    // written as outlines, which are not text.
    font.setWeight(QFont::Normal);
    return font;
}

namespace {

const QColor ink(0x22, 0x22, 0x22);
const QColor grey(0x6b, 0x6b, 0x6b);
const QColor ruleColour(0xc8, 0xc8, 0xc8);
const QColor track(0xe8, 0xe8, 0xe8);
const QColor scoreBar(0x3b, 0x7d, 0xd8);

// Gives each of the five element characters its own colour. Any other text, including an empty
// one, is drawn grey.
QColor elementColour(const QString& element)
{
    if (element == QStringLiteral("金"))
        return {0xc9, 0xa2, 0x27};
    if (element == QStringLiteral("木"))
        return {0x3a, 0x9a, 0x48};
    if (element == QStringLiteral("水"))
        return {0x2f, 0x6f, 0xc0};
    if (element == QStringLiteral("火"))
        return {0xd2, 0x45, 0x2f};
    if (element == QStringLiteral("土"))
        return {0x9a, 0x6b, 0x3f};
    return grey;
}

QString dateText(const QDate& date)
{
    // An invalid date gives an empty text.
    if (!date.isValid())
        return QString();
    return QStringLiteral("%1年%2月%3日").arg(date.year()).arg(date.month()).arg(date.day());
}

QString reportTitle(const Report& report)
{
    return QStringLiteral("「%1」姓名字报告").arg(report.surname);
}

// Sizes in millimetres and points, whatever the device's resolution.
class Sheet {
public:
    // mm(7) can be used in the initialiser list only because dpi_ is declared before footerHeight.
    // Reordering the fields would read dpi_ before it is set. bodyHeight is whatever the device's
    // height leaves after the footer band.
    explicit Sheet(QPaintDevice& device)
        : device_(device), dpi_(device.logicalDpiY()), width(device.width()),
          footerHeight(mm(7)), bodyHeight(device.height() - footerHeight)
    {
    }

    // Example: at 300 dpi, 25.4 mm is 300 units, so mm(7) is about 82.7 units.
    double mm(double v) const { return v * dpi_ / 25.4; }
    QFont font(double points) const { return reportFont(points); }
    // Metrics are taken for the device rather than the screen, so the measured widths match what
    // the painter draws at the device's resolution.
    QFontMetricsF metrics(const QFont& font) const { return QFontMetricsF(font, &device_); }
    double lineHeight(const QFont& font) const { return metrics(font).lineSpacing(); }

    // The text cut into lines of at most `lineWidth`, at most `maxLines` of
    // them, the last one ending in "…" when text was left over (the CSV keeps
    // every word).
    QStringList wrap(const QString& text, const QFont& font, double lineWidth, int maxLines) const
    {
        QStringList lines;
        QTextLayout layout(text, font, &device_);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(lineWidth);
            lines << text.mid(line.textStart(), line.textLength());
        }
        layout.endLayout();
        if (lines.size() > maxLines) {
            const QString rest = lines.mid(maxLines - 1).join(QString());
            lines = lines.mid(0, maxLines - 1);
            lines << metrics(font).elidedText(rest + QStringLiteral("…"), Qt::ElideRight, lineWidth);
        }
        // Trimming runs after elision and drops the blanks a break leaves at either end of a line.
        for (QString& line : lines)
            line = line.trimmed();
        return lines;
    }

    QString elided(const QString& text, const QFont& font, double lineWidth) const
    {
        return metrics(font).elidedText(text, Qt::ElideRight, lineWidth);
    }

private:
    QPaintDevice& device_;
    double dpi_;

public:
    const double width;
    const double footerHeight;
    const double bodyHeight;
};

// A part of the page that stays together. Called without a painter it
// only measures; with one it paints at `top`. Both go through the same code,
// so what is measured is what is painted.
using Section = std::function<double(QPainter*, double top)>;

// Draws `text` with its baseline `ascent` below `top`; returns the line's height.
double drawLine(QPainter* p, const Sheet& sheet, const QFont& font, const QColor& colour, double x, double top,
                const QString& text, Qt::Alignment align = Qt::AlignLeft, double rightEdge = 0)
{
    const QFontMetricsF fm = sheet.metrics(font);
    // With no painter, or with empty text, nothing is drawn but the line spacing is still
    // returned. An empty line therefore takes the same room as a filled one, whether measured or
    // painted.
    if (p && !text.isEmpty()) {
        p->setFont(font);
        p->setPen(colour);
        double at = x;
        // For right alignment x is ignored and the text ends exactly at rightEdge.
        if (align & Qt::AlignRight)
            at = rightEdge - fm.horizontalAdvance(text);
        p->drawText(QPointF(at, top + fm.ascent()), text);
    }
    return fm.lineSpacing();
}

void drawBar(QPainter* p, const QRectF& area, double fraction, const QColor& colour)
{
    // When only measuring, a bar takes no room of its own; callers space rows themselves.
    if (!p)
        return;
    p->setPen(Qt::NoPen);
    p->setBrush(track);
    p->drawRect(area);
    // Clamping means points above max fill the whole track and negative points leave it empty.
    fraction = std::clamp(fraction, 0.0, 1.0);
    if (fraction > 0) {
        p->setBrush(colour);
        p->drawRect(QRectF(area.left(), area.top(), area.width() * fraction, area.height()));
    }
    p->setBrush(Qt::NoBrush);
}

// The Sections it hands out capture this and refer to the Report and Sheet, so the Composer,
// Report and Sheet must all outlive every Section. In paintReport they all live to the end of
// painting.
class Composer {
public:
    Composer(const Report& report, const Sheet& sheet) : report_(report), sheet_(sheet)
    {
        // The body of every section starts 13 mm from the left, after the caption column. The
        // content width is whatever the sheet's width leaves after that.
        labelWidth_ = sheet.mm(13);
        contentLeft_ = labelWidth_;
        contentWidth_ = sheet.width - labelWidth_;
        gap_ = sheet.mm(1.6);
    }

    double gap() const { return gap_; }

    Section title() const
    {
        return [this](QPainter* p, double top) {
            const Sheet& s = sheet_;
            double y = top;
            // Each drawLine adds its line height to y, so the returned height counts every line
            // drawn.
            y += drawLine(p, s, s.font(20), ink, 0, y, reportTitle(report_));
            QStringList facts;
            if (report_.date.isValid())
                facts << dateText(report_.date);
            facts << QStringLiteral("共 %1 个名字").arg(report_.names.size());
            if (!report_.birthProposal.isEmpty())
                facts << report_.birthProposal;
            y += drawLine(p, s, s.font(10.5), grey, 0, y, facts.join(QStringLiteral(" · ")));
            // An empty report gets a notice 4 mm below the facts line, and those 4 mm are added to
            // y as well, so measuring and painting agree.
            if (report_.names.isEmpty())
                y += drawLine(p, s, s.font(10.5), ink, 0, y + s.mm(4), QStringLiteral("名单里没有名字。"))
                     + s.mm(4);
            // The section's height includes 2 mm of space after it.
            return y - top + s.mm(2);
        };
    }

    std::vector<Section> nameSections(const NameEntry& name) const
    {
        // Each part of a name as a Section: the name stays with it.
        using Part = double (Composer::*)(const NameEntry&, QPainter*, double) const;
        std::vector<Section> sections;
        const auto add = [&](Part part) {
            // The closure refers to the caller's NameEntry rather than a copy, so that entry must
            // stay alive while the sections are used. paintReport passes elements of report.names.
            sections.push_back([this, part, &name](QPainter* p, double top) { return (this->*part)(name, p, top); });
        };
        // The header always comes first. paginate relies on that order to keep the header together
        // with the part that follows it.
        add(&Composer::header);
        // Meanings, score, birth and source are added only when they have something to show, so no
        // empty part takes room on a page.
        if (!name.meanings.isEmpty())
            add(&Composer::meanings);
        if (!name.parts.isEmpty())
            add(&Composer::score);
        add(&Composer::wugeAndElements);
        if (!report_.birthProposal.isEmpty())
            add(&Composer::birth);
        if (!name.sourceLine.isEmpty() || !name.sourceTitle.isEmpty())
            add(&Composer::source);
        return sections;
    }

    void footer(QPainter* p, int page, int pages) const
    {
        const Sheet& s = sheet_;
        // The footer is drawn below bodyHeight, in a band that paginate never places sections in.
        // The title and the page count share one line, at the left and the right.
        const double top = s.bodyHeight + s.mm(2);
        const QFont f = s.font(8);
        drawLine(p, s, f, grey, 0, top, reportTitle(report_));
        drawLine(p, s, f, grey, 0, top, QStringLiteral("第 %1 / %2 页").arg(page).arg(pages), Qt::AlignRight,
                 s.width);
    }

private:
    // The caption of a section in the narrow column at the left.
    double label(QPainter* p, double top, const QString& text) const
    {
        // Captions sit at x 0 inside the label column. Callers ignore the returned height, so a
        // caption never adds to a section's height.
        return drawLine(p, sheet_, sheet_.font(9), grey, 0, top, text);
    }

    double header(const NameEntry& name, QPainter* p, double top) const
    {
        const Sheet& s = sheet_;
        if (p) {
            // The rule at the section's top separates this name from the one above it.
            p->setPen(QPen(ruleColour, s.mm(0.3)));
            p->drawLine(QPointF(0, top), QPointF(s.width, top));
        }
        double y = top + s.mm(2);
        const QFont big = s.font(28);
        const QFont scoreFont = s.font(18);
        const double nameHeight = s.metrics(big).lineSpacing();
        drawLine(p, s, big, ink, 0, y, name.fullName);
        // The score on the name's baseline, at the right.
        const double scoreTop = y + s.metrics(big).ascent() - s.metrics(scoreFont).ascent();
        drawLine(p, s, scoreFont, scoreBar, 0, scoreTop, QStringLiteral("评分 %1").arg(name.total),
                 Qt::AlignRight, s.width);
        y += nameHeight;
        y += drawLine(p, s, s.font(12), ink, 0, y, name.pinyin);
        return y - top;
    }

    double meanings(const NameEntry& name, QPainter* p, double top) const
    {
        const Sheet& s = sheet_;
        const QFont charFont = s.font(11);
        const QFont textFont = s.font(10);
        const double charWidth = s.mm(8);
        // The caption's height is not counted; y starts again at top for the rows.
        label(p, top + s.mm(0.6), QStringLiteral("字义"));
        double y = top;
        for (const CharMeaning& m : name.meanings) {
            const double charHeight = drawLine(p, s, charFont, ink, contentLeft_, y, m.character);
            const QString text = m.meaning.isEmpty() ? QStringLiteral("（没有字义）") : m.meaning;
            const QStringList lines = s.wrap(text, textFont, contentWidth_ - charWidth, 3);
            // The first line on the character's baseline.
            double ly = y + s.metrics(charFont).ascent() - s.metrics(textFont).ascent();
            for (const QString& line : lines)
                ly += drawLine(p, s, textFont, ink, contentLeft_ + charWidth, ly, line);
            // Each row takes whichever is taller, the character or its wrapped meaning, so a
            // three-line meaning pushes the next character down.
            y = std::max(y + charHeight, ly);
        }
        return y - top;
    }

    double score(const NameEntry& name, QPainter* p, double top) const
    {
        const Sheet& s = sheet_;
        const QFont titleFont = s.font(9.5);   // also the figures
        const QFont noteFont = s.font(8.5);
        // Every part gets the same row height: at least 4.6 mm, or more if the title font needs
        // it.
        const double rowHeight = std::max(s.mm(4.6), s.lineHeight(titleFont));
        const double titleWidth = s.mm(20);
        const double barWidth = s.mm(48);
        const double figureWidth = s.mm(15);
        const double barHeight = s.mm(2.6);
        label(p, top, QStringLiteral("评分"));
        double y = top;
        for (const ScorePart& part : name.parts) {
            double x = contentLeft_;
            drawLine(p, s, titleFont, ink, x, y, part.title);
            x += titleWidth;
            // Only a part with a positive max gets a bar, so the division below never divides by
            // zero. Example: 12 points of 20 fill 0.6 of the 48 mm bar, which is 28.8 mm.
            if (part.max > 0) {
                const double barTop = y + (s.metrics(titleFont).ascent() - barHeight) / 2 + s.mm(0.3);
                drawBar(p, QRectF(x, barTop, barWidth, barHeight), double(part.points) / part.max, scoreBar);
                x += barWidth + s.mm(2);
                drawLine(p, s, titleFont, ink, x, y, QStringLiteral("%1/%2").arg(part.points).arg(part.max));
                x += figureWidth;
                // The note takes whatever width is left up to the sheet's right edge. Elision
                // keeps it to one line so that rowHeight holds.
                const QString note = s.elided(part.note, noteFont, s.width - x);
                drawLine(p, s, noteFont, grey, x, y + s.metrics(titleFont).ascent() - s.metrics(noteFont).ascent(),
                         note);
            } else {
                // A part that only caps the total: its words, not a bar.
                const QString text = part.note.isEmpty() ? QStringLiteral("—") : part.note;
                drawLine(p, s, titleFont, ink, x, y, s.elided(text, titleFont, s.width - x));
            }
            y += rowHeight;
        }
        return y - top;
    }

    // The 五格 table at the left, the elements as columns at the right.
    double wugeAndElements(const NameEntry& name, QPainter* p, double top) const
    {
        const Sheet& s = sheet_;
        const double chartWidth = s.mm(50);
        // The table gets the content width minus the 50 mm chart and a 6 mm gap.
        const double tableWidth = contentWidth_ - chartWidth - s.mm(6);
        // The table is measured or painted first, because the chart's height depends on it. The
        // chart is at least 30 mm tall, and the section is as tall as the taller of the two.
        const double tableHeight = wugeTable(p, name.wuge, top, tableWidth);
        const double chartLeft = s.width - chartWidth;
        const double chartHeight =
            elementChart(p, name, top, chartLeft, chartWidth, std::max(tableHeight, s.mm(30)));
        return std::max(tableHeight, chartHeight);
    }

    double wugeTable(QPainter* p, const WuGe& wuge, double top, double width) const
    {
        const Sheet& s = sheet_;
        const QFont headFont = s.font(8.5);
        const QFont cellFont = s.font(9);
        const QFont noteFont = s.font(8.5);
        const double rowHeight = std::max(s.mm(4.4), s.lineHeight(cellFont));
        // 格 | 数 | 五行 | 吉凶 | 含义
        const double x0 = contentLeft_;
        // The columns start at fixed offsets from contentLeft_; 含义 gets the rest of the width and
        // each meaning is cut to one line.
        const double x1 = x0 + s.mm(11);
        const double x2 = x1 + s.mm(9);
        const double x3 = x2 + s.mm(10);
        const double x4 = x3 + s.mm(11);
        const double meaningWidth = x0 + width - x4;
        label(p, top, QStringLiteral("五格"));
        double y = top;
        // A name without grid rows gets its summary, or a notice, wrapped to at most three lines
        // in place of the table.
        if (wuge.grids.isEmpty()) {
            const QString text = wuge.summary.isEmpty() ? QStringLiteral("没有五格") : wuge.summary;
            for (const QString& line : s.wrap(text, cellFont, width, 3))
                y += drawLine(p, s, cellFont, ink, x0, y, line);
            return y - top;
        }
        drawLine(p, s, headFont, grey, x0, y, QStringLiteral("格"));
        drawLine(p, s, headFont, grey, x1, y, QStringLiteral("数"));
        drawLine(p, s, headFont, grey, x2, y, QStringLiteral("五行"));
        drawLine(p, s, headFont, grey, x3, y, QStringLiteral("吉凶"));
        drawLine(p, s, headFont, grey, x4, y, QStringLiteral("含义"));
        y += rowHeight;
        // A rule under the titles and one above 三才, below the line's
        // descent.
        const auto drawRule = [&] {
            if (p) {
                p->setPen(QPen(ruleColour, s.mm(0.2)));
                p->drawLine(QPointF(x0, y), QPointF(x0 + width, y));
            }
            // The 0.5 mm is added whether the rule is painted or only measured, so both passes
            // give the same height.
            y += s.mm(0.5);
        };
        drawRule();
        for (const GridRow& row : wuge.grids) {
            drawLine(p, s, cellFont, ink, x0, y, row.grid);
            drawLine(p, s, cellFont, ink, x1, y, QString::number(row.number));
            drawLine(p, s, cellFont, elementColour(row.element), x2, y, row.element);
            drawLine(p, s, cellFont, ink, x3, y, row.luck);
            drawLine(p, s, cellFont, ink, x4, y, s.elided(row.meaning, cellFont, meaningWidth));
            y += rowHeight;
        }
        drawRule();
        // The 三才 row leaves the 五行 column empty and puts its luck under 吉凶.
        drawLine(p, s, cellFont, ink, x0, y, QStringLiteral("三才"));
        drawLine(p, s, cellFont, ink, x1, y, wuge.sanCai);
        drawLine(p, s, cellFont, ink, x3, y, wuge.sanCaiLuck);
        drawLine(p, s, cellFont, ink, x4, y, s.elided(wuge.sanCaiMeaning, cellFont, meaningWidth));
        y += rowHeight;
        // The summary is cut to a single grey line below the table.
        if (!wuge.summary.isEmpty())
            y += drawLine(p, s, noteFont, grey, x0, y, s.elided(wuge.summary, noteFont, width));
        return y - top;
    }

    double elementChart(QPainter* p, const NameEntry& name, double top, double left, double width,
                        double height) const
    {
        const Sheet& s = sheet_;
        const QFont captionFont = s.font(9);
        const QFont figureFont = s.font(8.5);
        const QFont elementFont = s.font(10);
        double y = top;
        y += drawLine(p, s, captionFont, grey, left, y, QStringLiteral("五行"));
        // Room below the bars is kept for the element names, and for the summary line only when
        // there is one. The line above the bars holds the count figures.
        const double textBelow = s.lineHeight(elementFont) + (name.elements.isEmpty() ? 0 : s.lineHeight(figureFont));
        const double figureAbove = s.lineHeight(figureFont);
        // The bars get the rest of the requested height, but never less than 8 mm, so the chart
        // can grow past `height`.
        const double barArea = std::max(s.mm(8), top + height - y - textBelow - figureAbove);
        const qsizetype n = name.elementCounts.size();
        if (n > 0) {
            int most = 3;   // a bar of 1 is never the whole height
            for (const ElementCount& e : name.elementCounts)
                most = std::max(most, e.count);
            // Each element gets an equal slot; the bar takes 55% of the slot, up to 6 mm. Example:
            // 50 mm for 5 elements gives 10 mm slots and 5.5 mm bars.
            const double slot = width / double(n);
            const double barWidth = std::min(slot * 0.55, s.mm(6));
            const double baseline = y + figureAbove + barArea;
            for (qsizetype i = 0; i < n; ++i) {
                const ElementCount& e = name.elementCounts[i];
                const double centre = left + slot * (double(i) + 0.5);
                // With counts 1, 0 and 2 scaled against the floor of 3, the bars are a third,
                // nothing and two thirds of barArea. A zero count leaves only the baseline rule,
                // with its figure just above it.
                const double h = barArea * e.count / most;
                if (p) {
                    p->setPen(QPen(ruleColour, s.mm(0.2)));
                    p->drawLine(QPointF(centre - slot / 2 + s.mm(0.5), baseline),
                                QPointF(centre + slot / 2 - s.mm(0.5), baseline));
                    if (h > 0) {
                        p->setPen(Qt::NoPen);
                        p->setBrush(elementColour(e.element));
                        p->drawRect(QRectF(centre - barWidth / 2, baseline - h, barWidth, h));
                        p->setBrush(Qt::NoBrush);
                    }
                }
                const QString figure = QString::number(e.count);
                const QFontMetricsF ff = s.metrics(figureFont);
                // The figure is centred over its slot and sits just above the bar's top.
                drawLine(p, s, figureFont, ink, centre - ff.horizontalAdvance(figure) / 2,
                         baseline - h - figureAbove, figure);
                const QFontMetricsF ef = s.metrics(elementFont);
                drawLine(p, s, elementFont, elementColour(e.element), centre - ef.horizontalAdvance(e.element) / 2,
                         baseline + s.mm(0.5), e.element);
            }
            // The chart's height ends below the element names. Without any counts, y stays under
            // the caption, so only the caption and the summary are counted.
            y = baseline + s.mm(0.5) + s.lineHeight(elementFont);
        }
        if (!name.elements.isEmpty())
            y += drawLine(p, s, figureFont, grey, left, y, s.elided(name.elements, figureFont, width));
        return y - top;
    }

    double birth(const NameEntry& name, QPainter* p, double top) const
    {
        const Sheet& s = sheet_;
        const QFont f = s.font(10);
        label(p, top + s.mm(0.3), QStringLiteral("生辰"));
        // Added only when the report has a birth proposal. The proposal is joined with this name's
        // fit and wrapped to at most two lines across the content width.
        const QString text = QStringLiteral("%1　本名带来所喜：%2")
                                 .arg(report_.birthProposal, fitText(name.fit, name.fitNote));
        double y = top;
        for (const QString& line : s.wrap(text, f, contentWidth_, 2))
            y += drawLine(p, s, f, ink, contentLeft_, y, line);
        return y - top;
    }

    double source(const NameEntry& name, QPainter* p, double top) const
    {
        const Sheet& s = sheet_;
        const QFont titleFont = s.font(9.5);
        const QFont lineFont = s.font(10.5);
        label(p, top + s.mm(0.3), QStringLiteral("出处"));
        double y = top;
        // The title is cut to one line, while the quoted line may wrap over as many as three.
        if (!name.sourceTitle.isEmpty())
            y += drawLine(p, s, titleFont, grey, contentLeft_, y,
                          s.elided(name.sourceTitle, titleFont, contentWidth_));
        if (!name.sourceLine.isEmpty()) {
            const QString quoted = QStringLiteral("「%1」").arg(name.sourceLine);
            for (const QString& line : s.wrap(quoted, lineFont, contentWidth_, 3))
                y += drawLine(p, s, lineFont, ink, contentLeft_, y, line);
        }
        return y - top;
    }

    const Report& report_;
    const Sheet& sheet_;
    double labelWidth_ = 0;
    double contentLeft_ = 0;
    double contentWidth_ = 0;
    double gap_ = 0;
};

// Records a section and its top on its page. The pointer refers into paginate's blocks, which must
// stay unchanged and alive until painting ends.
struct Placed {
    const Section* section;
    double top;
};

// Where every section goes: a name moves to a new page whole when it does
// not fit on the rest of one; only a name taller than a page is broken, and
// then between its sections, its header never alone at a page's foot.
std::vector<std::vector<Placed>> paginate(const std::vector<std::vector<Section>>& blocks, const Sheet& sheet,
                                          double gap, double blockGap)
{
    // paginate starts with one page, so even an empty list of blocks yields a page.
    std::vector<std::vector<Placed>> pages(1);
    double y = 0;
    const auto newPage = [&] {
        pages.emplace_back();
        y = 0;
    };
    for (const std::vector<Section>& block : blocks) {
        std::vector<double> heights;
        double total = 0;
        for (const Section& section : block) {
            // Heights do not depend on top, since each Section returns y - top, so a measurement
            // taken at 0 holds wherever the section is placed.
            heights.push_back(section(nullptr, 0));
            total += heights.back() + gap;
        }
        // The total leaves out the gap after the last section.
        total -= gap;
        // A block that does not fit in what is left of the page starts a new one. y > 0 keeps a
        // block taller than a page on the page it starts on, and the loop below then breaks it.
        // Example: 80 mm at y = 200 of a 264 mm body moves on.
        if (y > 0 && y + total > sheet.bodyHeight)
            newPage();
        for (size_t i = 0; i < block.size(); ++i) {
            double needed = heights[i];
            // Example: at y = 240 of 264 mm, a 15 mm header followed by a 20 mm part needs 15 +
            // gap + 20 mm, so it moves to a new page even though the header alone would fit.
            if (i == 0 && block.size() > 1)
                needed += gap + heights[1];
            if (y > 0 && y + needed > sheet.bodyHeight)
                newPage();
            pages.back().push_back({&block[i], y});
            y += heights[i] + gap;
        }
        // The gap after a block's last section is replaced by blockGap, so names are 6 mm apart
        // while their own sections are 1.6 mm apart.
        y += blockGap - gap;
    }
    return pages;
}

} // namespace

// Returns the number of pages painted. It returns 0, with a message for the user, when the device
// cannot be opened or a later page cannot be started; message may be null. A print that stops
// partway also returns 0, even though earlier pages went out.
int paintReport(const Report& report, QPagedPaintDevice& device, QString* message)
{
    QPainter painter;
    if (!painter.begin(&device)) {
        if (message)
            *message = QStringLiteral("报告没有打印：打印机或输出文件不能使用。请检查打印机是否连接、开着，或另选一台打印机。");
        return 0;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    const Sheet sheet(device);
    const Composer composer(report, sheet);
    std::vector<std::vector<Section>> blocks;
    blocks.push_back({composer.title()});
    for (const NameEntry& name : report.names)
        blocks.push_back(composer.nameSections(name));
    const auto pages = paginate(blocks, sheet, composer.gap(), sheet.mm(6));
    // The page count is known before any painting starts, so every footer can show "第 i / n 页".
    const int count = int(pages.size());
    for (int i = 0; i < count; ++i) {
        // The first page exists as soon as painting begins; only the later pages are requested
        // from the device.
        if (i > 0 && !device.newPage()) {
            // The painter is ended before returning, so the device is left finished.
            painter.end();
            if (message)
                *message = QStringLiteral("报告没有打印完：打印机在第 %1 页停了下来。请检查打印机，再打印一次。").arg(i + 1);
            return 0;
        }
        for (const Placed& placed : pages[size_t(i)])
            (*placed.section)(&painter, placed.top);
        composer.footer(&painter, i + 1, count);
    }
    painter.end();
    return count;
}

QByteArray toPdf(const Report& report)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The writer lives in its own scope, so it is destroyed before the buffer is closed and
        // the bytes are returned.
        QPdfWriter writer(&buffer);
        writer.setResolution(300);
        // On A4 with these margins the paint area is 178 by 271 mm. After the 7 mm footer band,
        // that leaves a 264 mm body, and at 300 dpi mm(1) is about 11.8 units.
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(16, 14, 16, 12), QPageLayout::Millimeter));
        writer.setTitle(reportTitle(report));
        writer.setCreator(QStringLiteral("嘉名起名"));
        paintReport(report, writer);
    }
    buffer.close();
    return bytes;
}

bool writePdf(const Report& report, const QString& path, QString* message)
{
    // A folder that cannot be written is found before the pages are made.
    const QString problem = folderProblem(path);
    if (!problem.isEmpty()) {
        if (message)
            *message = problem;
        return false;
    }
    // Otherwise the whole PDF is built in memory and written by saveWhole, which reports its own
    // failure through message.
    return saveWhole(path, toPdf(report), message);
}

bool writeCsv(const Report& report, const QString& path, QString* message)
{
    // Unlike writePdf, it checks no folder first; any failure is reported through saveWhole's
    // message.
    return saveWhole(path, toCsv(report), message);
}

} // namespace report
