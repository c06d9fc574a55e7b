#include "analysispage.h"

#include "analysis/wugeanalysis.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace app {

namespace {

QString esc(const QString& s) { return s.toHtmlEscaped(); }

// Good classes in red, as on a red envelope; bad ones in a quiet grey-blue.
QString luckHtml(analysis::Luck luck)
{
    using analysis::Luck;
    const char* colour = luck == Luck::DaJi    ? "#c00000"
                         : luck == Luck::Ji    ? "#c00000"
                         : luck == Luck::BanJi ? "#a06000"
                                               : "#44607c";
    const QString text = esc(analysis::luckText(luck));
    return QStringLiteral("<span style=\"color:%1;\">%2</span>")
        .arg(QLatin1String(colour), luck == Luck::DaJi ? QStringLiteral("<b>%1</b>").arg(text) : text);
}

} // namespace

AnalysisPage::AnalysisPage(QWidget* parent)
    : QWidget(parent),
      birthButton_(new QPushButton(QStringLiteral("生辰分字…"), this)),
      chosenLabel_(new QLabel(this)),
      view_(new QTextBrowser(this))
{
    birthButton_->setObjectName(QStringLiteral("analysisBirthButton"));
    birthButton_->setToolTip(QStringLiteral("按孩子的出生时间排八字，选名字该带的五行"));
    connect(birthButton_, &QPushButton::clicked, this, &AnalysisPage::birthRequested);
    chosenLabel_->setObjectName(QStringLiteral("analysisChosenElements"));
    setChosenElements(QString());
    view_->setObjectName(QStringLiteral("analysisView"));
    view_->setOpenLinks(false);
    view_->setFrameShape(QFrame::NoFrame);

    auto* top = new QHBoxLayout;
    top->setContentsMargins(6, 4, 6, 0);
    top->addWidget(birthButton_);
    top->addWidget(chosenLabel_, 1);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addLayout(top);
    l->addWidget(view_);
}

void AnalysisPage::setChosenElements(const QString& elements)
{
    chosenLabel_->setText(elements.isEmpty()
                              ? QStringLiteral("还没有按生辰选五行。")
                              : QStringLiteral("生辰分字所选五行：%1").arg(elements));
}

void AnalysisPage::setHtml(const QString& html)
{
    // Stepping through a list often lands on the same name again (a reopened
    // list, the surname box retyped): nothing to redo then.
    if (html == html_)
        return;
    html_ = html;
    view_->setHtml(html);
}

void AnalysisPage::showAnalysis(const analysis::WuGeAnalysis& a, const QString& moreHtml)
{
    setHtml(wugeHtml(a) + moreHtml);
}

void AnalysisPage::showMessage(const QString& text)
{
    setHtml(QStringLiteral("<p style=\"margin:12px;\">%1</p>").arg(esc(text).replace(QLatin1Char('\n'), QStringLiteral("<br>"))));
}

QString AnalysisPage::text() const { return view_->toPlainText(); }

QString wugeHtml(const analysis::WuGeAnalysis& a)
{
    using analysis::Grid;
    QString h;
    h += QStringLiteral("<h2 style=\"margin-bottom:2px;\">%1</h2>").arg(esc(a.fullName()));
    h += QStringLiteral("<p style=\"margin-top:0;\"><b>%1</b></p>").arg(esc(a.summary()));

    QStringList chars;
    for (const auto* part : {&a.surname, &a.given}) {
        for (const analysis::CharStrokes& c : *part) {
            const QString form = c.form == c.character ? esc(c.character)
                                                       : QStringLiteral("%1（繁体%2）").arg(esc(c.character), esc(c.form));
            chars << QStringLiteral("%1 <b>%2</b> 画").arg(form).arg(c.strokes);
        }
    }
    h += QStringLiteral("<p>康熙笔画：%1</p>").arg(chars.join(QStringLiteral("，")));

    h += QStringLiteral("<table cellspacing=\"0\" cellpadding=\"3\" border=\"1\" style=\"border-color:#b0b0b0;\">"
                        "<tr style=\"background:#eeeeee;\"><th>格</th><th>数</th><th>计算</th><th>五行</th>"
                        "<th>吉凶</th><th>数理</th></tr>");
    for (const analysis::GridReading& g : a.grids) {
        QString number = QString::number(g.number);
        if (g.folded != g.number)
            number += QStringLiteral("（按 %1 论）").arg(g.folded);
        h += QStringLiteral("<tr><td>%1</td><td align=\"right\">%2</td><td>%3</td><td align=\"center\">%4</td>"
                            "<td align=\"center\">%5</td><td>%6</td></tr>")
                 .arg(esc(analysis::gridName(g.grid)), number, esc(g.formula), esc(g.element), luckHtml(g.reading.luck),
                      esc(g.reading.meaning));
    }
    h += QStringLiteral("</table>");

    h += QStringLiteral("<p><b>三才</b>（天格、人格、地格的五行）：%1 %2<br>%3</p>")
             .arg(esc(a.sanCai), luckHtml(a.sanCaiReading.luck), esc(a.sanCaiReading.meaning));
    h += QStringLiteral("<p style=\"color:#707070;\">笔画按康熙字典计：用繁体字形，偏旁按原字算"
                        "（氵算水 4 画，艹算艸 6 画，左阝算阜 8 画，右阝算邑 7 画），一至十按数值算。"
                        "数字的五行看个位：1、2 木，3、4 火，5、6 土，7、8 金，9、0 水；超过 81 的数减去 80 再论吉凶。</p>");
    return h;
}

} // namespace app
