/*
 * Builds the 五格 page. Its top row holds the birth button, the chosen-element label, the 测名 box and
 * its reading choices; below come a red message line, then the text view beside the score bars.
 * The page does no analysis itself: it emits birthRequested, checkRequested and readingsChosen,
 * and shows whatever its setters are given. Page text goes through setHtml, which skips a page
 * that has not changed.
 */
#include "analysispage.h"

#include "analysissections.h"
#include "namecheck.h"
#include "scorebars.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <algorithm>

namespace app {

AnalysisPage::AnalysisPage(QWidget* parent)
    : QWidget(parent),
      birthButton_(new QPushButton(QStringLiteral("生辰分字…"), this)),
      chosenLabel_(new QLabel(this)),
      checkEdit_(new QLineEdit(this)),
      readings_(new QWidget(this)),
      checkButton_(new QPushButton(QStringLiteral("测一测"), this)),
      checkMessage_(new QLabel(this)),
      view_(new QTextBrowser(this)),
      bars_(new ScoreBars(this))
{
    birthButton_->setObjectName(QStringLiteral("analysisBirthButton"));
    birthButton_->setToolTip(QStringLiteral("按孩子的出生时间排八字，选名字该带的五行"));
    connect(birthButton_, &QPushButton::clicked, this, &AnalysisPage::birthRequested);
    chosenLabel_->setObjectName(QStringLiteral("analysisChosenElements"));
    // Shows the not-yet-chosen sentence from the start.
    setChosenElements(QString());
    view_->setObjectName(QStringLiteral("analysisView"));
    // The view does not follow links itself, so clicking one does not replace the page's content.
    view_->setOpenLinks(false);
    view_->setFrameShape(QFrame::NoFrame);

    chosenLabel_->setWordWrap(true);

    // "测名": a full name typed whole, checked by the button or Enter.
    auto* checkLabel = new QLabel(QStringLiteral("测名"), this);
    checkLabel->setBuddy(checkEdit_);
    checkEdit_->setObjectName(QStringLiteral("checkNameEdit"));
    checkEdit_->setAccessibleName(QStringLiteral("测名"));
    checkEdit_->setPlaceholderText(QStringLiteral("连姓带名，如 张思睿"));
    checkEdit_->setToolTip(QStringLiteral("输入任何一个名字（连姓两到四个字），按回车或“测一测”，这一页就分析这个名字"));
    checkEdit_->setMaxLength(40);
    // Wide enough for twice the four-character name 欧阳思睿.
    checkEdit_->setFixedWidth(checkEdit_->fontMetrics().horizontalAdvance(QStringLiteral("欧阳思睿")) * 2);
    checkButton_->setObjectName(QStringLiteral("checkNameButton"));
    checkButton_->setAccessibleName(QStringLiteral("测一测"));
    // Both the button and Enter send the raw text; checking it is left to the receiver.
    connect(checkButton_, &QPushButton::clicked, this, [this] { emit checkRequested(checkEdit_->text()); });
    connect(checkEdit_, &QLineEdit::returnPressed, this, [this] { emit checkRequested(checkEdit_->text()); });
    readings_->setObjectName(QStringLiteral("checkNameReadings"));
    auto* readingsLayout = new QHBoxLayout(readings_);
    readingsLayout->setContentsMargins(0, 0, 0, 0);
    // Stays hidden until setReadingChoices adds at least one box.
    readings_->hide();
    checkMessage_->setObjectName(QStringLiteral("checkNameMessage"));
    checkMessage_->setStyleSheet(QStringLiteral("color:#c00000;"));
    checkMessage_->setWordWrap(true);
    checkMessage_->setContentsMargins(6, 0, 6, 0);
    // Stays hidden until setCheckMessage gets a non-empty text.
    checkMessage_->hide();

    auto* top = new QHBoxLayout;
    top->setContentsMargins(6, 4, 6, 0);
    top->addWidget(birthButton_);
    top->addWidget(chosenLabel_, 1);
    top->addSpacing(8);
    top->addWidget(checkLabel);
    top->addWidget(checkEdit_);
    top->addWidget(readings_);
    top->addWidget(checkButton_);

    bars_->setObjectName(QStringLiteral("analysisScoreBars"));
    bars_->hide();
    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->addWidget(view_, 1);
    body->addWidget(bars_, 0, Qt::AlignTop);

    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addLayout(top);
    l->addWidget(checkMessage_);
    l->addLayout(body);
}

void AnalysisPage::setCheckMessage(const QString& text)
{
    checkMessage_->setText(text);
    // The accessible name carries the text, so assistive tools read the message itself.
    checkMessage_->setAccessibleName(text);
    checkMessage_->setVisible(!text.isEmpty());
}

QString AnalysisPage::checkMessage() const { return checkMessage_->text(); }

void AnalysisPage::setReadingChoices(const QList<CheckedChar>& given)
{
    // A box may be the one whose choice led here: it goes once its signal
    // has returned.
    for (QComboBox* box : readingBoxes_) {
        if (box) {
            box->hide();
            box->deleteLater();
        }
    }
    readingBoxes_.clear();
    for (const CheckedChar& c : given) {
        // A null slot keeps readingBoxes_ aligned with the given name's characters, so
        // chosenReadings returns one entry per character, empty where there is no choice.
        if (c.readings.size() < 2) {
            readingBoxes_ << nullptr;
            continue;
        }
        auto* box = new QComboBox(readings_);
        // The suffix is the character's position: the second character's box is checkNameReading1.
        box->setObjectName(QStringLiteral("checkNameReading%1").arg(readingBoxes_.size()));
        box->addItems(c.readings);
        // If c.reading is not among the readings, the first item stays selected.
        box->setCurrentText(c.reading);
        box->setAccessibleName(QStringLiteral("“%1”的读音").arg(c.character));
        box->setToolTip(QStringLiteral("“%1”在名字里有几种读法，选一种再测").arg(c.character));
        readings_->layout()->addWidget(box);
        // activated fires only on a user's choice, so filling the box emits nothing; the handler
        // sends every box's reading, not only this one's.
        connect(box, &QComboBox::activated, this, [this] { emit readingsChosen(chosenReadings()); });
        readingBoxes_ << box;
    }
    // Shows the row only when some character has a choice.
    readings_->setVisible(std::any_of(readingBoxes_.cbegin(), readingBoxes_.cend(), [](QComboBox* b) { return b; }));
}

QStringList AnalysisPage::chosenReadings() const
{
    QStringList out;
    for (QComboBox* box : readingBoxes_)
        out << (box ? box->currentText() : QString());
    return out;
}

void AnalysisPage::showSections(const QString& html) { setHtml(html); }

void AnalysisPage::setScore(const analysis::Score& score)
{
    bars_->setScore(score);
    // The bars stay hidden until the first score arrives.
    bars_->show();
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

void AnalysisPage::clearScore()
{
    bars_->clear();
    bars_->hide();
}

void AnalysisPage::showMessage(const QString& text)
{
    // The bars are cleared so they do not describe a name no longer shown.
    clearScore();
    // Escaping before replacing newlines keeps the added <br> as markup: "a<b\nc" becomes
    // "a&lt;b<br>c".
    setHtml(QStringLiteral("<p style=\"margin:12px;\">%1</p>").arg(text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"))));
}

QString AnalysisPage::text() const { return view_->toPlainText(); }

} // namespace app
