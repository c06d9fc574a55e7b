// The window itself: the create, show and close sequences, the handlers,
// and what the runs and the details need of it. Each handler reads the
// controls, calls the class of its concern and writes the result back;
// the layout is in tfname_layout.cpp.
#include "tfname.h"

#include "birthchoice.h"
#include "db/compact.h"
#include "fixedchoice.h"
#include "db/query.h"
#include "db/schema.h"
#include "list/namegrid.h"
#include "list/namelistmodel.h"
#include "list/plainmemo.h"
#include "list/search.h"
#include "messagebox.h"
#include "nameanalysis.h"
#include "namelist.h"
#include "poetrybooks.h"
#include "selectednames.h"
#include "skin.h"
#include "spinedit.h"
#include "waitcursor.h"
#include "webcommands.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QTextCursor>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace app {

TFName::TFName(const AppPaths& paths, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                          | Qt::WindowCloseButtonHint),
      paths_(paths)
{
    setObjectName(QStringLiteral("FName"));
    setWindowTitle(applicationTitle() + QStringLiteral(" · 宝宝起名助手"));
    setMinimumSize(130, 50);
    setGeometry(209, 114, 744, 513);

    ADOQuery1 = std::make_unique<db::Query>(adoConnData);
    ADOQuery1->setObjectName(QStringLiteral("ADOQuery1"));
    ADOQuery2 = std::make_unique<db::Query>(adoConnData);
    ADOQuery2->setObjectName(QStringLiteral("ADOQuery2"));
    ADOQuery3 = std::make_unique<db::Query>(adoConnData);
    ADOQuery3->setObjectName(QStringLiteral("ADOQuery3"));
    ADOQuery4 = std::make_unique<db::Query>(adoConnData);
    ADOQuery4->setObjectName(QStringLiteral("ADOQuery4"));
    DataSource1 = std::make_unique<list::NameListModel>(*ADOQuery2);
    DataSource1->setObjectName(QStringLiteral("DataSource1"));

    suiForm1 = new SkinFrame(this);
    auto* whole = new QVBoxLayout(this);
    whole->setContentsMargins(0, 0, 0, 0);
    whole->addWidget(suiForm1);

    auto* column = new QVBoxLayout(suiForm1->content());
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    Panel1 = new QFrame(suiForm1->content());
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::NoFrame);
    Panel1->setFixedHeight(165);
    column->addWidget(Panel1);
    suiPageControl1 = new QTabWidget(suiForm1->content());
    suiPageControl1->setObjectName(QStringLiteral("suiPageControl1"));
    column->addWidget(suiPageControl1, 1);

    buildTopPanel(Panel1);
    buildPages(suiPageControl1);
    buildPopupMenu();
    makeConcerns();
    connectHandlers();
    setFocusOrder();
    setAccessibleNames();
    restoreChoices();

    FormCreate();
}

// The data members go after this body, in the order their declaration
// gives (see tfname.h); the grid, a child widget that ~QWidget deletes
// later still, lets go of the model first.
TFName::~TFName() { suiDBGrid1->setModel(nullptr); }

bool TFName::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut && watched == suiEdit1)
        suiEdit1Exit();
    // Queued: a click would otherwise place the caret over the selection.
    if (event->type() == QEvent::FocusIn && watched == Edit4 && Edit4->text() == list::searchHint)
        QTimer::singleShot(0, Edit4, [this] {
            if (Edit4->hasFocus() && Edit4->text() == list::searchHint)
                Edit4->selectAll();
        });
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == Memo1->viewport()) {
            Memo1DblClick();
            return true;
        }
        if (watched == Memo2->viewport()) {
            Memo2DblClick();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ------------------------------------------------------------ error handler

void TFName::showError(const QString& message) { MessageBox::critical(this, message); }

void TFName::guarded(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const std::exception& e) {
        showError(QString::fromUtf8(e.what()));
    } catch (...) {
        showError(QStringLiteral("程序内部出错，操作没有完成。"));
    }
}

// --------------------------------------------------------------- sequences

namespace {
// Which files the program uses when its own folder holds a data file it
// cannot write, and why.
QString filesElsewhereMessage(const AppPaths& p, bool listTaken)
{
    const auto shown = [](const QString& path) { return QDir::toNativeSeparators(path); };
    QString m = QStringLiteral("程序所在的文件夹“%1”不能写入（写保护，或者没有写的权限），那里的数据库和已选择名单"
                               "这次不能用，程序改用你自己的文件：\n数据库：%2\n已选择的名字：%3\n设置：%4")
                    .arg(shown(p.unwritableProgramFolder), shown(p.dataFile()), shown(p.selectedNamesFile()),
                         shown(p.settingsFile()));
    if (listTaken)
        m += QStringLiteral("\n\n程序旁边的已选择名单“%1”已经抄到“已选择”页上，以后记在上面的新位置。")
                 .arg(shown(p.selectedNamesBesideProgram()));
    m += QStringLiteral("\n\n要接着用程序旁边的文件，请解除那个文件夹的写保护，再重新打开本程序。");
    return m;
}
}

void TFName::FormCreate()
{
    guarded([this] {
        web_->makeSoPaneSilent();
        const bool firstTimeElsewhere =
            !paths_.unwritableProgramFolder.isEmpty() && !QFileInfo::exists(paths_.dataFile());
        const bool listTaken = selected_->load(paths_.selectedNamesBesideProgram());
        if (firstTimeElsewhere || listTaken)
            filesElsewhere_ = filesElsewhereMessage(paths_, listTaken);
        openDatabase();
        names_->openAtStart();
    });
}

void TFName::openDatabase()
{
    adoConnData.close();
    // Until the file is known good the connection has no path, so that no
    // later statement touches a file refused here; they say why instead.
    try {
        prepareDataFile(paths_);
    } catch (const std::exception& e) {
        adoConnData.setRefusal(QString::fromUtf8(e.what()));
        throw;
    }
    adoConnData.setReplacement(paths_.replacement());
    adoConnData.setPath(paths_.dataFile());
    adoConnData.open();
}

void TFName::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void TFName::FormShow()
{
    guarded([this] {
        web_->openBanner();
        // A data file that could not be opened at creation was reported
        // there; trying it again here would only say the same twice.
        if (adoConnData.isOpen())
            LoadLastSurname();
        web_->openSearchStartPages();
        web_->openSoStartPage();
        if (!filesElsewhere_.isEmpty())
            MessageBox::information(this, filesElsewhere_);
        const QString settings = web_->settingsProblem();
        if (!settings.isEmpty())
            MessageBox::information(this, settings);
    });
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

void TFName::closeEvent(QCloseEvent* e)
{
    // A run stops at its next row, and a search or a sort at once; either
    // closes the window when it has ended.
    if (isRunning()) {
        runs_->requestStop();
        closePending_ = true;
        e->ignore();
        return;
    }
    if (!FormClose()) {
        e->ignore();
        return;
    }
    e->accept();
}

// Writes the selected names if they changed, empties the generated names,
// closes the connection and compacts the data file. When the names cannot
// be written and the user chooses to stay, nothing else happens and the
// result is false: the window stays open. A failure of the data file is
// shown once and the window closes all the same: the data file is then as
// it was before, whole. A data file that never opened was reported at
// creation and is left alone.
bool TFName::FormClose()
{
    if (!selected_->saveOnClose())
        return false;
    if (!adoConnData.isOpen())
        return true;
    guarded([this] {
        // Emptying a list of millions of names takes a while too.
        WaitCursor busy;
        const QString dataFile = paths_.dataFile();
        // A damaged file gets no more writes; the user has been told.
        if (adoConnData.isDamaged()) {
            adoConnData.close();
            return;
        }
        names_->emptyAtClose();
        adoConnData.close();
        db::compactDataFile(dataFile);
    });
    return true;
}

// ------------------------------------------- what the concerns need of it

bool TFName::isRunning() const { return runs_->isRunning() || names_->isBusy(); }

bool TFName::hasCurrentRow() const { return names_->hasCurrentRow(); }


RunChoice TFName::currentChoice() const
{
    RunChoice c;
    c.surname = suiEdit1->text();
    c.characters = suiSpinEdit1->value();
    c.firstTone = suiComboBox1->currentText();
    c.secondTone = suiComboBox2->currentText();
    c.excluded = {CheckBox2->isChecked(), CheckBox3->isChecked(), CheckBox4->isChecked(),
                  CheckBox5->isChecked(), CheckBox6->isChecked(), CheckBox7->isChecked(),
                  CheckBox8->isChecked(), CheckBox9->isChecked(), CheckBox10->isChecked()};
    c.rareLeftOut = CheckBox11->isChecked();
    c.markedOnly = CheckBox1->isChecked();
    c.fixedCharacter = fixedEdit->text();
    c.fixedPlace = FixedChoice::placeOf(*fixedPlaceBox);
    c.birth = birth_->preference();
    return c;
}

void TFName::showSurname(const generate::SurnameProfile& p)
{
    Edit2->setText(p.PY);
    Edit3->setText(p.YD);
}

void TFName::enableRunButtons(bool on)
{
    suiButton1->setEnabled(on);
    suiButton4->setEnabled(on);
}

// While a run has the list and the connection, what would scan the list or
// write into the run's transaction waits: the search and the sort items,
// whose results the run would throw away, and the import buttons, whose
// rows would be lost with the run's transaction.
void TFName::setRunning(bool running)
{
    for (QWidget* w : std::initializer_list<QWidget*>{suiButton2, Button2, Button3, Button4, Button5, Button6})
        w->setEnabled(!running);
    for (QAction* a : {N1, N2, N3, N4, N5, N6, N8})
        a->setEnabled(!running);
    // The third run waits too; its progress takes the button's place.
    poetryButton->setEnabled(!running);
    poetryButton->setVisible(!running);
    analysis_->setRunning(running);
    selected_->setRunning(running);
}

// During a search, a sort or "选中" the window paints and takes the stop:
// what would start another action or scan the list waits, and so do the
// runs and the imports, which need the connection the action holds.
void TFName::setListBusy(bool busy)
{
    for (QWidget* w : std::initializer_list<QWidget*>{suiButton1, suiButton4, poetryButton, suiButton2, CheckBox1,
                                                      Button2, Button3, Button4, Button5, Button6})
        w->setEnabled(!busy);
    for (QAction* a : {N1, N2, N3, N4, N5, N6, N8})
        a->setEnabled(!busy);
    stopKey_->setEnabled(busy);
    if (busy) {
        QApplication::setOverrideCursor(Qt::BusyCursor);
        return;
    }
    QApplication::restoreOverrideCursor();
    // A stopped "选中" leaves the list as it was, and so the box.
    CheckBox1->setChecked(ADOQuery2->isFiltered());
    showCurrentRow();
    showListStatus();
    // What read the connection while it was busy is worked out again.
    analysis_->rowChanged();
    selected_->contextChanged();
    if (closePending_)
        QTimer::singleShot(0, this, &QWidget::close);
}

void TFName::showListWork(const QString& line) { listStatus->setText(line); }

void TFName::showProgressBar(bool shown) { runProgress->setVisible(shown); }

void TFName::showProgress(const QString& character, int done, int total, qint64 names)
{
    if (!character.isNull())
        Label5->setText(character);
    runProgress->setRange(0, qMax(total, 1));
    runProgress->setValue(done);
    runProgress->setFormat(QStringLiteral("%1/%2 字 · 已生成 %3 个名字").arg(done).arg(total).arg(names));
}

void TFName::runEnded()
{
    // The list was reopened while the grid was detached from it.
    showCurrentRow();
    showListStatus();
    // A run brings a new list (the poem lines of its names) and maybe a
    // new surname.
    selected_->listReopened();
    if (closePending_)
        QTimer::singleShot(0, this, &QWidget::close);
}

QString TFName::surnameText() const { return suiEdit1->text(); }

void TFName::setBox(Box box, const QString& text)
{
    QLineEdit* const boxes[] = {Edit1, Edit2, Edit3, Edit5, Edit6, Edit7};
    boxes[box]->setText(text);
}

void TFName::clearRemarks() { suiMemo1->clear(); }

void TFName::showCurrentRow()
{
    // Past the list's end its last row stays current, as on the page "五格".
    if (names_->hasNames()) {
        names_->showCurrentRowDetails(*this);
        showPoemSourceInMemo();
        detailsOfARow_ = true;
        return;
    }
    // A list shown without a row: no name is current, and the boxes say
    // none. During a run the boxes show the surname the run looked up.
    if (!detailsOfARow_ || isRunning())
        return;
    for (QLineEdit* box : {Edit1, Edit2, Edit3, Edit5, Edit6, Edit7})
        box->clear();
    suiMemo1->clear();
    detailsOfARow_ = false;
}

void TFName::showListStatus()
{
    const QString text = names_->statusText();
    if (!text.isEmpty() || !isRunning())
        listStatus->setText(text);
}

void TFName::addRemark(const QString& line) { suiMemo1->appendPlainText(line); }

// The details of a name from poetry begin with its line: the first thing a
// parent reads about it.
void TFName::showPoemSourceInMemo()
{
    const QString line = names_->poemSourceLine();
    if (!line.isEmpty())
        QTextCursor(suiMemo1->document()).insertText(line + QLatin1Char('\n'));
}

} // namespace app
