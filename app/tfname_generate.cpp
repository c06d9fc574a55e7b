// Handlers of name generation: the two runs, the stop button, and the
// restore of the last surname at show.
#include "tfname.h"

#include "db/query.h"
#include "generate/filterclause.h"
#include "generate/generator.h"
#include "generate/rarefilter.h"
#include "list/namelistmodel.h"
#include "list/search.h"
#include "messagebox.h"
#include "runprogress.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include "spinedit.h"

namespace app {

namespace {
void keepPainting() { RunProgress::keepPainting(); }

class WindowRunView : public ProgressOnWindow<generate::RunView> {
public:
    explicit WindowRunView(TFName& w) : ProgressOnWindow(w), w_(w) {}
    QString secondTone() override { return w_.suiComboBox2->currentText(); }

private:
    TFName& w_;
};
}

// The clause of the exclusion boxes, "去生僻" last, as every run applies it.
QString TFName::exclusionClause() const
{
    return generate::filterClause({CheckBox2->isChecked(), CheckBox3->isChecked(), CheckBox4->isChecked(),
                                   CheckBox5->isChecked(), CheckBox6->isChecked(), CheckBox7->isChecked(),
                                   CheckBox8->isChecked(), CheckBox9->isChecked(), CheckBox10->isChecked()})
        + generate::rareFilterClause(CheckBox11->isChecked());
}

// The child's sex for the score, as "去男" and "去女" tell it.
analysis::Sex TFName::sexOfTheBoxes() const
{
    return generate::sexOfExclusions(CheckBox4->isChecked(), CheckBox5->isChecked());
}

void TFName::suiButton1Click()
{
    guarded([this] { runGeneration(false); });
}

void TFName::suiButton4Click()
{
    guarded([this] { runGeneration(true); });
}

void TFName::suiButton3Click() { StopRequested = true; }

// Without a data file that opens there is nothing to ask about: the user
// hears why at once, instead of the question first. A file put back since
// the start opens here.
bool TFName::databaseUsable()
{
    try {
        adoConnData.open();
        return true;
    } catch (const std::exception& e) {
        showError(QString::fromUtf8(e.what()));
        return false;
    }
}

// The start of both runs: the question, the surname and its profile.
// False when the run ends here.
bool TFName::BeginRun(generate::LookUpVariant variant)
{
    StopRequested = false;
    if (MessageBox::question(this, QStringLiteral("是否要生成吗?"), QStringLiteral("你要耐心等一段时间"))
        != MessageBox::Answer::Yes)
        return false;
    suiButton1->setEnabled(false);
    suiButton4->setEnabled(false);
    if (suiEdit1->text().isEmpty()) {
        MessageBox::information(this, QStringLiteral("请输入姓"));
        suiButton1->setEnabled(true);
        suiButton4->setEnabled(true);
        return false;
    }
    DataSource1->setEnabled(false);
    profile = generate::lookUpSurname(*ADOQuery2, suiEdit1->text(), variant);
    Edit2->setText(profile.PY);
    Edit3->setText(profile.YD);
    generate::storeSurnameProfile(adoConnData, profile);
    return true;
}

void TFName::runGeneration(bool anyCombination)
{
    if (runActive_ || !databaseUsable())
        return;
    generate::RunRequest request;
    request.kind = anyCombination ? generate::RunKind::AnyCombination
        : suiSpinEdit1->value() == 1 ? generate::RunKind::OneCharacter
                                     : generate::RunKind::TwoCharacters;
    // A tone that is no tone is reported before anything changes.
    if (!anyCombination) {
        const std::optional<int> first = generate::parseTone(suiComboBox1->currentText());
        if (!first) {
            MessageBox::information(this, generate::invalidToneMessage(QStringLiteral("第一字音调"), suiComboBox1->currentText()));
            return;
        }
        request.firstTone = *first;
        if (request.kind == generate::RunKind::TwoCharacters && !generate::parseTone(suiComboBox2->currentText())) {
            MessageBox::information(this, generate::invalidToneMessage(QStringLiteral("第二字音调"), suiComboBox2->currentText()));
            return;
        }
    }

    setRunning(true);
    WindowRunView view(*this);
    generate::Generator generator(adoConnData, *ADOQuery1, view);
    generate::RunOutcome outcome;
    try {
        if (!BeginRun(anyCombination ? generate::LookUpVariant::AnyCombination : generate::LookUpVariant::TonePattern)) {
            setRunning(false);
            return;
        }
        request.filter = exclusionClause();
        request.surname = profile.Word;
        request.surnamePy = profile.PY;
        request.sex = sexOfTheBoxes();
        request.unluckyLeftOut = CheckBox2->isChecked();
        runProgress->show();
        outcome = generator.run(request);
        view.show();
    } catch (...) {
        view.show();
        generator.recover();
        try {
            finishRun();
        } catch (...) {
            // The error that ended the run is the one to show.
        }
        throw;
    }
    finishRun();
    if (!outcome.toneError.isEmpty())
        MessageBox::information(this, outcome.toneError);
}

// While a run has the list and the connection, what would scan the list or
// write into the run's transaction waits: the search and the sort items,
// whose results the run would throw away, and the import buttons, whose
// rows would be lost with the run's transaction.
void TFName::setRunning(bool running)
{
    runActive_ = running;
    for (QWidget* w : std::initializer_list<QWidget*>{suiButton2, Button2, Button3, Button4, Button5, Button6})
        w->setEnabled(!running);
    for (QAction* a : {N1, N2, N3, N4, N5, N6, N8})
        a->setEnabled(!running);
    // The third run waits too; its progress takes the button's place.
    poetryButton->setEnabled(!running);
    poetryButton->setVisible(!running);
}

// The end of every run, also of one that failed: the list shows the names
// sorted, and the buttons and the grid work again.
void TFName::finishRun()
{
    runProgress->hide();
    const auto done = [this] {
        suiButton1->setEnabled(true);
        suiButton4->setEnabled(true);
        DataSource1->setEnabled(true);
        setRunning(false);
        if (closePending_)
            QTimer::singleShot(0, this, &QWidget::close);
    };
    try {
        ADOQuery2->close();
        list::setMarkedOnly(*ADOQuery2, CheckBox1->isChecked());   // as the box stands now
        ADOQuery2->setSql(QStringLiteral("select * from tName order by Name,py"));
        db::ProgressScope busy(adoConnData, keepPainting);
        ADOQuery2->open();
    } catch (...) {
        done();
        throw;
    }
    done();
}

void TFName::LoadLastSurname()
{
    generate::SurnameProfile last;
    if (!generate::loadLastSurname(*ADOQuery3, last))
        return;
    suiEdit1->setText(last.Word);
    Edit1->setText(last.Word);
    Edit3->setText(last.YD);
    Edit2->setText(last.PY);
    Edit5->setText(last.wuxing);
    Edit6->setText(last.strokes);
    Edit7->setText(last.xiong);
    profile = last;
}

} // namespace app
