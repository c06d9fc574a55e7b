// Handlers of the page "五格": the five grids and 三才 of the current name
// with the surname in "输入你姓：", worked out offline from the data file.
#include "tfname.h"

#include "analysis/score.h"
#include "analysis/wugeanalysis.h"
#include "analysispage.h"
#include "db/query.h"
#include "list/namelistmodel.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace app {

void TFName::buildAnalysisPage()
{
    suiTabSheet8 = new QWidget;
    suiTabSheet8->setObjectName(QStringLiteral("suiTabSheet8"));
    suiPageControl1->addTab(suiTabSheet8, QStringLiteral("五格"));
    analysisPage = new AnalysisPage(suiTabSheet8);
    analysisPage->setObjectName(QStringLiteral("analysisPage"));
    auto* l = new QVBoxLayout(suiTabSheet8);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(analysisPage);

    // The current row also changes when the list is reopened empty or
    // closed, which raises no after-scroll.
    connect(ADOQuery2.get(), &db::Query::reopened, this, &TFName::analysisRowChanged);
    connect(suiEdit1, &QLineEdit::textChanged, this, &TFName::analysisRowChanged);
    // The score weighs the sex that "去男"/"去女" give.
    for (QCheckBox* box : {CheckBox4, CheckBox5})
        connect(box, &QCheckBox::toggled, this, &TFName::analysisRowChanged);
    connect(analysisPage, &AnalysisPage::birthRequested, this, &TFName::openBirthDialog);
    connect(this, &TFName::chosenElementsChanged, this, [this](analysis::ElementSet chosen) {
        analysisPage->setChosenElements(chosen.text());
        analysisRowChanged();
    });
    connect(suiPageControl1, &QTabWidget::currentChanged, this, [this] {
        if (analysisStale_ && suiPageControl1->currentWidget() == suiTabSheet8)
            updateAnalysisPage();
    });
}

void TFName::analysisRowChanged()
{
    analysisStale_ = true;
    if (analysisQueued_ || suiPageControl1->currentWidget() != suiTabSheet8)
        return;
    analysisQueued_ = true;
    QTimer::singleShot(0, this, [this] {
        analysisQueued_ = false;
        if (analysisStale_ && suiPageControl1->currentWidget() == suiTabSheet8)
            updateAnalysisPage();
    });
}

void TFName::updateAnalysisPage()
{
    analysisStale_ = false;
    if (runActive_) {
        analysisPage->showMessage(QStringLiteral("正在生成名字。生成结束后，这里显示当前名字的五格和三才。"));
        return;
    }
    if (!DataSource1->isEnabled() || !ADOQuery2->isOpen() || ADOQuery2->recordCount() == 0) {
        analysisPage->showMessage(QStringLiteral("名单里没有当前的名字。生成名字以后，在“名子”页点一个名字，"
                                                 "这里就显示它和“输入你姓：”里的姓合起来的五格和三才。"));
        return;
    }
    // Shown on the page rather than in a box: this runs at every step
    // through the list.
    try {
        const QString given = ADOQuery2->text(QStringLiteral("Name"));
        if (!wugeTables_)
            wugeTables_ = analysis::WuGeTables::load(adoConnData);
        const analysis::WuGeOutcome outcome =
            analysis::analyseName(suiEdit1->text(), given, namingStrokes_, *wugeTables_);
        if (outcome.analysis)
            analysisPage->showAnalysis(*outcome.analysis,
                                       scoreHtml(*outcome.analysis) + poemSourceHtml() + chosenElementsHtml());
        else
            analysisPage->showMessage(outcome.problem);
    } catch (const std::exception& e) {
        analysisPage->showMessage(QStringLiteral("五格算不出来：%1").arg(QString::fromUtf8(e.what())));
    }
}

// Whether the current name brings the elements chosen from the birth time:
// the name's element characters as the list holds them, one per character.
QString TFName::chosenElementsHtml() const
{
    if (chosenElements_.isEmpty())
        return QString();
    const QString fit = analysis::describeNameFit(ADOQuery2->text(QStringLiteral("wuxing")), chosenElements_);
    return QStringLiteral("<p><b>生辰用字</b>（生辰分字所选：%1）：%2</p>")
        .arg(chosenElements_.text().toHtmlEscaped(), fit.toHtmlEscaped());
}

// The score of the current name with the surname in the box, one line per
// part, with the 五格 classes the page shows above it and the sex the boxes
// "去男"/"去女" give now, as a run would weigh them.
QString TFName::scoreHtml(const analysis::WuGeAnalysis& a)
{
    try {
        if (!badSounds_)
            badSounds_ = std::make_unique<analysis::BadSounds>(analysis::BadSounds::load(adoConnData));
        const QString typed = suiEdit1->text().trimmed();
        const QList<analysis::CharInfo> surname = typed == profile.Word
            ? analysis::lookUpName(adoConnData, profile.Word, profile.PY)
            : analysis::lookUpMainReadings(adoConnData, typed);
        // A run's name carries the readings of its characters; a row whose
        // pinyin does not give them all is read with the main readings.
        const QString name = ADOQuery2->text(QStringLiteral("Name"));
        QList<analysis::CharInfo> given = analysis::lookUpName(adoConnData, name, ADOQuery2->text(QStringLiteral("PY")));
        if (given.size() != name.toUcs4().size())
            given = analysis::lookUpMainReadings(adoConnData, name);
        const analysis::Sex sex = sexOfTheBoxes();
        const analysis::Score score = analysis::scoreName({surname, given, analysis::wugeClasses(a), sex}, *badSounds_);

        const QStringList lines = score.lines();
        QString h = QStringLiteral("<h3 style=\"margin-bottom:2px;\">%1 <span style=\"font-weight:normal;\">（满分 100）</span></h3>")
                        .arg(lines.first().toHtmlEscaped());
        h += QStringLiteral("<ul style=\"margin-top:0;\">");
        for (int i = 1; i < lines.size(); ++i) {
            const bool warning = score.parts.at(i - 1).title == QStringLiteral("谐音") && !score.soundsLike.isEmpty();
            h += warning ? QStringLiteral("<li><span style=\"color:#c00000;\"><b>%1</b></span></li>").arg(lines.at(i).toHtmlEscaped())
                         : QStringLiteral("<li>%1</li>").arg(lines.at(i).toHtmlEscaped());
        }
        h += QStringLiteral("</ul>");
        const QVariant stored = ADOQuery2->hasField(QStringLiteral("score")) ? ADOQuery2->value(QStringLiteral("score"))
                                                                             : QVariant();
        if (!stored.isNull() && stored.toInt() != score.total)
            h += QStringLiteral("<p style=\"color:#707070;\">名单里记的是 %1 分：那是按生成名字时的姓和“去男”“去女”算的。</p>")
                     .arg(stored.toInt());
        return h;
    } catch (const std::exception& e) {
        return QStringLiteral("<p>评分算不出来：%1</p>").arg(QString::fromUtf8(e.what()).toHtmlEscaped());
    }
}

void TFName::showAnalysisPage()
{
    if (suiPageControl1->currentWidget() == suiTabSheet8) {
        if (analysisStale_)
            updateAnalysisPage();
        return;
    }
    suiPageControl1->setCurrentWidget(suiTabSheet8);
}

} // namespace app
