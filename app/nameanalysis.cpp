#include "nameanalysis.h"

#include "analysis/score.h"
#include "analysis/wugeanalysis.h"
#include "analysissections.h"
#include "analysispage.h"
#include "db/query.h"
#include "db/schema.h"
#include "generate/poetry.h"
#include "generate/surname.h"
#include "namecheck.h"
#include "namelist.h"
#include "poemsection.h"
#include "runs.h"

#include <QLineEdit>
#include <QTabWidget>
#include <QTimer>

namespace app {

NameAnalysis::NameAnalysis(db::Database& db, NameList& names, const generate::SurnameProfile& profile,
                           const ChoiceSource& boxes, AnalysisPage& page, QTabWidget& pages, QWidget& tab)
    : db_(db),
      names_(names),
      profile_(profile),
      boxes_(boxes),
      page_(page),
      pages_(pages),
      tab_(tab),
      namingStrokes_(db)
{
    connect(&pages_, &QTabWidget::currentChanged, this, [this] {
        if (stale_ && inFront())
            update();
    });
    connect(&page_, &AnalysisPage::checkRequested, this, [this](const QString& name) { check(name, {}); });
    connect(&page_, &AnalysisPage::readingsChosen, this,
            [this](const QStringList& readings) { check(checked_, readings); });
}

NameAnalysis::~NameAnalysis() = default;

bool NameAnalysis::inFront() const { return pages_.currentWidget() == &tab_; }

void NameAnalysis::rowChanged()
{
    if (!checked_.isEmpty()) {
        checked_.clear();
        checkedReadings_.clear();
        page_.setReadingChoices({});
    }
    choiceChanged();
}

void NameAnalysis::choiceChanged()
{
    stale_ = true;
    if (queued_ || !inFront())
        return;
    queued_ = true;
    QTimer::singleShot(0, this, [this] {
        queued_ = false;
        if (stale_ && inFront())
            update();
    });
}

void NameAnalysis::setChosenElements(analysis::ElementSet chosen)
{
    chosen_ = chosen;
    page_.setChosenElements(chosen.text());
    choiceChanged();
}

void NameAnalysis::setBirthPreference(const analysis::ElementPreference& preference)
{
    chosen_ = preference.preferred;
    page_.setChosenElements(preference.text());
    rowChanged();
}

void NameAnalysis::showPage()
{
    if (inFront()) {
        if (stale_)
            update();
        return;
    }
    pages_.setCurrentWidget(&tab_);
}

void NameAnalysis::showFullName(const QString& fullName)
{
    page_.checkEdit()->setText(fullName);
    check(fullName, {});
    if (!inFront())
        pages_.setCurrentWidget(&tab_);
}

void NameAnalysis::check(const QString& fullName, const QStringList& readings)
{
    if (running_) {
        page_.setCheckMessage(QStringLiteral("正在生成名字，生成结束后再测。"));
        return;
    }
    try {
        if (!checker_)
            checker_ = std::make_unique<NameChecker>(db_);
        const RunChoice choice = boxes_.currentChoice();
        const NameCheck c = checker_->check(fullName, choice.birth, readings, choice.sex());
        if (!c.isName()) {
            // One line under the box; the page keeps what it shows.
            page_.setCheckMessage(c.error);
            return;
        }
        page_.setCheckMessage(QString());
        checked_ = c.input;
        checkedReadings_ = readings;
        page_.setReadingChoices(c.givenChars);
        page_.showSections(nameCheckHtml(c, chosen_));
        page_.setScore(c.score);
        stale_ = false;
    } catch (const std::exception& e) {
        page_.setCheckMessage(QStringLiteral("测不出来：%1").arg(QString::fromUtf8(e.what())));
    }
}

// A name of "测名" worked out again with the boxes as they are now.
void NameAnalysis::showChecked()
{
    if (running_) {
        page_.showMessage(QStringLiteral("正在生成名字。生成结束后，这里显示“测名”的名字。"));
        return;
    }
    check(checked_, checkedReadings_);
}

void NameAnalysis::update()
{
    stale_ = false;
    if (!checked_.isEmpty()) {
        showChecked();
        return;
    }
    updateRow();
}

void NameAnalysis::updateRow()
{
    if (running_) {
        page_.showMessage(QStringLiteral("正在生成名字。生成结束后，这里显示当前名字的五格和三才。"));
        return;
    }
    // The list is being read beside the window; its end shows the name.
    if (names_.isBusy()) {
        page_.showMessage(QStringLiteral("正在查询或排序名单。完成后，这里显示当前名字的五格和三才。"));
        return;
    }
    if (!names_.hasNames()) {
        page_.showMessage(QStringLiteral("名单里没有当前的名字。生成名字以后，在“名子”页点一个名字，"
                                         "这里就显示它和“输入你姓：”里的姓合起来的五格和三才。"));
        return;
    }
    // Shown on the page rather than in a box: this runs at every step
    // through the list.
    try {
        // The same rule as the runs: a surname they would refuse is not
        // scored here either, and the page says why in their words.
        const generate::SurnameCheck surname = generate::checkSurname(db_, boxes_.currentChoice().surname);
        if (!surname.problem.isEmpty()) {
            page_.clearScore();
            page_.showMessage(surname.problem);
            return;
        }
        const QString given = names_.text(db::names::col::Name);
        if (!wugeTables_)
            wugeTables_ = analysis::WuGeTables::load(db_);
        const analysis::WuGeOutcome outcome =
            analysis::analyseName(surname.surname, given, namingStrokes_, *wugeTables_);
        if (outcome.analysis)
            page_.showAnalysis(*outcome.analysis, scoreSection(*outcome.analysis, surname.surname) + poemSection()
                                                      + chosenElementsSection());
        else
            page_.showMessage(outcome.problem);
    } catch (const std::exception& e) {
        page_.showMessage(QStringLiteral("五格算不出来：%1").arg(QString::fromUtf8(e.what())));
    }
}

// The score of the current name with the surname in the box, with the 五格
// classes the page shows above it, the sex the boxes "去男"/"去女" give now
// and the elements chosen from the birth time, as a run would weigh them.
QString NameAnalysis::scoreSection(const analysis::WuGeAnalysis& a, const QString& typed)
{
    try {
        if (!badSounds_)
            badSounds_ = std::make_unique<analysis::BadSounds>(analysis::BadSounds::load(db_));
        const RunChoice choice = boxes_.currentChoice();
        const QList<analysis::CharInfo> surname = typed == profile_.Word
            ? analysis::lookUpName(db_, profile_.Word, profile_.PY)
            : analysis::lookUpMainReadings(db_, typed);
        // A run's name carries the readings of its characters; a row whose
        // pinyin does not give them all is read with the main readings.
        const QString name = names_.text(db::names::col::Name);
        QList<analysis::CharInfo> given = analysis::lookUpName(db_, name, names_.text(db::names::col::PY));
        if (given.size() != name.toUcs4().size())
            given = analysis::lookUpMainReadings(db_, name);
        const analysis::Score score =
            analysis::scoreName({surname, given, analysis::wugeClasses(a), choice.sex(), choice.birth}, *badSounds_);
        page_.setScore(score);
        const db::Query& list = names_.cursor();
        return scoreHtml(score, list.hasField(db::names::col::score) ? list.value(db::names::col::score) : QVariant());
    } catch (const std::exception& e) {
        page_.clearScore();
        return QStringLiteral("<p>评分算不出来：%1</p>").arg(QString::fromUtf8(e.what()).toHtmlEscaped());
    }
}

// The line, title and author of the current name, after its five grids.
QString NameAnalysis::poemSection()
{
    try {
        const db::Query& list = names_.cursor();
        if (!list.hasField(db::names::col::PoemLine))
            return QString();
        const QVariant line = list.value(db::names::col::PoemLine);
        if (line.isNull())
            return QString();
        // One row a name: the lines that give it are counted and listed
        // in the row itself.
        const QList<generate::PoemSource> sources = generate::poemSourcesOf(
            db_, line.toLongLong(),
            list.hasField(db::names::col::PoemLines) ? list.text(db::names::col::PoemLines) : QString());
        if (sources.isEmpty())
            return QString();
        const int lines = list.hasField(db::names::col::PoemCount) ? int(list.integer(db::names::col::PoemCount)) : 1;
        return poemSectionHtml(sources, list.text(db::names::col::Name), std::max(lines, 1));
    } catch (const std::exception& e) {
        return QStringLiteral("<p>出处读不出来：%1</p>").arg(QString::fromUtf8(e.what()).toHtmlEscaped());
    }
}

QString NameAnalysis::chosenElementsSection() const
{
    if (chosen_.isEmpty())
        return QString();
    return chosenElementsHtml(chosen_, names_.text(db::names::col::wuxing));
}

} // namespace app
