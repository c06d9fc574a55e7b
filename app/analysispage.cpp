#include "analysispage.h"

#include "analysissections.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace app {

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
    setHtml(QStringLiteral("<p style=\"margin:12px;\">%1</p>").arg(text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"))));
}

QString AnalysisPage::text() const { return view_->toPlainText(); }

} // namespace app
