// The window itself: its controls, the create, show and close sequences and
// the handlers that belong to no subsystem. The subsystems' handlers live in
// tfname_<subsystem>.cpp.
#include "tfname.h"

#include "analysis/calendar.h"
#include "analysis/score.h"
#include "birthdialog.h"
#include "db/compact.h"
#include "db/query.h"
#include "db/schema.h"
#include "text/characters.h"
#include "list/namegrid.h"
#include "list/namelistmodel.h"
#include "list/plainmemo.h"
#include "messagebox.h"
#include "skin.h"
#include "spinedit.h"
#include "waitcursor.h"
#include "web/browserpane.h"
#include "web/hosts.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace app {

namespace {
template <class W>
W* place(QWidget* parent, const char* name, int x, int y, int w = -1, int h = -1)
{
    auto* widget = new W(parent);
    widget->setObjectName(QString::fromLatin1(name));
    if (w < 0) {
        widget->move(x, y);
        widget->adjustSize();
    } else {
        widget->setGeometry(x, y, w, h);
    }
    return widget;
}

QLabel* label(QWidget* parent, const char* name, const QString& caption, int x, int y, int w = -1, int h = -1)
{
    auto* l = place<QLabel>(parent, name, x, y, w, h);
    l->setText(caption);
    if (w < 0)
        l->adjustSize();
    return l;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption, int x, int y, int w, int h,
                    bool skinned = true)
{
    auto* b = place<QPushButton>(parent, name, x, y, w, h);
    b->setText(caption);
    if (skinned)
        b->setProperty("skin", QStringLiteral("mac"));
    return b;
}

QLineEdit* edit(QWidget* parent, const char* name, const QString& text, int x, int y, int w, int h,
                bool readOnly = false)
{
    auto* e = place<QLineEdit>(parent, name, x, y, w, h);
    e->setText(text);
    e->setReadOnly(readOnly);
    return e;
}

QCheckBox* check(QWidget* parent, const char* name, const QString& caption, int x, int y, int w, int h, bool on)
{
    auto* c = place<QCheckBox>(parent, name, x, y, w, h);
    c->setText(caption);
    c->setChecked(on);
    return c;
}

QComboBox* toneBox(QWidget* parent, const char* name, const QString& text, int x, int y)
{
    auto* c = place<QComboBox>(parent, name, x, y, 35, 21);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->addItems({QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")});
    c->setEditText(text);
    return c;
}
}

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
    connectHandlers();
    setFocusOrder();

    FormCreate();
}

// The data members go after this body, in the order their declaration
// gives (see tfname.h); the grid, a child widget that ~QWidget deletes
// later still, lets go of the model first, and the birth-time dialog, also
// a child, goes now, before the calendar it uses.
TFName::~TFName()
{
    suiDBGrid1->setModel(nullptr);
    delete birthDialog_;
}

void TFName::buildTopPanel(QWidget* p)
{
    Label1 = label(p, "Label1", QStringLiteral("输入你姓："), 16, 14);
    suiEdit1 = edit(p, "suiEdit1", QString(), 90, 9, 47, 19);
    Label2 = label(p, "Label2", QStringLiteral("选择字数："), 144, 12);
    suiSpinEdit1 = place<SpinEdit>(p, "suiSpinEdit1", 209, 8, 32, 19);
    suiSpinEdit1->setRange(1, 2);
    suiSpinEdit1->setMaxLength(2);
    suiSpinEdit1->setValue(2);
    Label3 = label(p, "Label3", QStringLiteral("第一字音调："), 244, 12);
    suiComboBox1 = toneBox(p, "suiComboBox1", QStringLiteral("2"), 320, 6);
    Label4 = label(p, "Label4", QStringLiteral("第二字音调："), 364, 12);
    suiComboBox2 = toneBox(p, "suiComboBox2", QStringLiteral("1"), 440, 6);
    suiButton1 = button(p, "suiButton1", QStringLiteral("生成名子"), 480, 2, 80, 27);
    suiButton4 = button(p, "suiButton4", QStringLiteral("任意组合"), 568, 2, 73, 27);
    suiButton3 = button(p, "suiButton3", QStringLiteral("中断"), 656, 2, 49, 27);

    lName = label(p, "lName", QStringLiteral("姓名"), 49, 40, 32, 13);
    Edit1 = edit(p, "Edit1", QString(), 88, 36, 78, 21, true);
    lPY = label(p, "lPY", QStringLiteral("拼音"), 176, 40, 33, 13);
    Edit2 = edit(p, "Edit2", QString(), 208, 34, 78, 21, true);
    lYD = label(p, "lYD", QStringLiteral("音调"), 288, 38, 33, 13);
    Edit3 = edit(p, "Edit3", QString(), 320, 32, 78, 21, true);
    Label5 = label(p, "Label5", QStringLiteral("处理"), 400, 36, 41, 13);
    Edit4 = edit(p, "Edit4", QStringLiteral("字或者拼音"), 456, 32, 97, 21);
    suiButton2 = button(p, "suiButton2", QStringLiteral("查询"), 560, 29, 49, 27);
    CheckBox1 = check(p, "CheckBox1", QStringLiteral("选中"), 648, 30, 97, 17, false);

    Label6 = label(p, "Label6", QStringLiteral("五行"), 51, 68, 38, 13);
    Edit5 = edit(p, "Edit5", QString(), 88, 66, 53, 21, true);
    Label7 = label(p, "Label7", QStringLiteral("笔画"), 176, 68, 24, 13);
    Edit6 = edit(p, "Edit6", QString(), 208, 63, 78, 21, true);
    Label8 = label(p, "Label8", QStringLiteral("不雅"), 288, 68, 33, 13);
    Edit7 = edit(p, "Edit7", QString(), 320, 62, 78, 21, true);
    suiMemo1 = place<QPlainTextEdit>(p, "suiMemo1", 456, 54, 289, 99);
    suiMemo1->setPlainText(QStringLiteral("分析"));
    suiMemo1->setTabChangesFocus(true);

    CheckBox2 = check(p, "CheckBox2", QStringLiteral("去凶"), 7, 94, 50, 17, true);
    CheckBox3 = check(p, "CheckBox3", QStringLiteral("去姓"), 55, 94, 50, 17, false);
    CheckBox4 = check(p, "CheckBox4", QStringLiteral("去男"), 103, 95, 66, 17, false);
    CheckBox5 = check(p, "CheckBox5", QStringLiteral("去女"), 151, 96, 50, 17, false);
    CheckBox6 = check(p, "CheckBox6", QStringLiteral("去金"), 203, 95, 54, 17, false);
    CheckBox7 = check(p, "CheckBox7", QStringLiteral("去木"), 251, 95, 54, 17, false);
    CheckBox8 = check(p, "CheckBox8", QStringLiteral("去水"), 303, 95, 54, 17, false);
    CheckBox9 = check(p, "CheckBox9", QStringLiteral("去火"), 351, 95, 54, 17, false);
    CheckBox10 = check(p, "CheckBox10", QStringLiteral("去土"), 399, 95, 54, 17, false);
    // The row of boxes is full: this one goes under its start, in the gap
    // above the buttons. Unticked, so that the window starts as it always did.
    CheckBox11 = check(p, "CheckBox11", QStringLiteral("去生僻"), 7, 112, 66, 17, false);
    CheckBox11->setToolTip(QStringLiteral("只用 3500 个一级常用字，不用不好认、不好写的生僻字"));

    suiButton5 = button(p, "suiButton5", QStringLiteral("网上叫这个名子的人多吗"), 1, 129, 152, 27);
    suiButton6 = button(p, "suiButton6", QStringLiteral("五格分析"), 153, 129, 80, 27);
    suiButton8 = button(p, "suiButton8", QStringLiteral("生辰分字"), 233, 129, 80, 27);
    suiButton7 = button(p, "suiButton7", QStringLiteral("下一字"), 320, 130, 49, 27);
    suiButton9 = button(p, "suiButton9", QStringLiteral("上一字"), 368, 130, 49, 27);
    suiButton10 = button(p, "suiButton10", QStringLiteral("下一音"), 416, 130, 49, 27);
}

void TFName::buildPages(QWidget*)
{
    auto page = [this](const char* name, const QString& caption) {
        auto* w = new QWidget;
        w->setObjectName(QString::fromLatin1(name));
        suiPageControl1->addTab(w, caption);
        return w;
    };
    auto fill = [](QWidget* pageWidget, QWidget* content) {
        auto* l = new QVBoxLayout(pageWidget);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(0);
        l->addWidget(content, 1);
        return l;
    };
    auto pane = [](QWidget* parent, const char* name) {
        auto* b = new web::BrowserPane(parent);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };

    suiTabSheet2 = page("suiTabSheet2", QStringLiteral("名子"));
    suiDBGrid1 = new list::NameGrid(suiTabSheet2);
    suiDBGrid1->setObjectName(QStringLiteral("suiDBGrid1"));
    suiDBGrid1->setModel(DataSource1.get());
    suiDBGrid1->setToolTip(QStringLiteral("双击选中"));
    WebBrowser1 = pane(suiTabSheet2, "WebBrowser1");
    WebBrowser1->setFixedHeight(80);
    fill(suiTabSheet2, suiDBGrid1)->addWidget(WebBrowser1);

    suiTabSheet4 = page("suiTabSheet4", QStringLiteral("yahoo"));
    yahoo = pane(suiTabSheet4, "yahoo");
    fill(suiTabSheet4, yahoo);
    suiTabSheet1 = page("suiTabSheet1", QStringLiteral("baidu"));
    baidu = pane(suiTabSheet1, "baidu");
    fill(suiTabSheet1, baidu);
    suiTabSheet3 = page("suiTabSheet3", QStringLiteral("google"));
    google = pane(suiTabSheet3, "google");
    fill(suiTabSheet3, google);
    suiTabSheet5 = page("suiTabSheet5", QStringLiteral("so"));
    WebBrowser3 = pane(suiTabSheet5, "WebBrowser3");
    fill(suiTabSheet5, WebBrowser3);

    suiTabSheet6 = page("suiTabSheet6", QStringLiteral("测试"));
    QWidget* t = suiTabSheet6;
    Memo1 = place<QPlainTextEdit>(t, "Memo1", 8, 56, 1297, 177);
    Memo1->setPlainText(QStringLiteral("Memo1"));
    Memo1->setTabChangesFocus(true);
    Edit8 = edit(t, "Edit8", QStringLiteral("1"), 88, 8, 121, 21);
    Edit9 = edit(t, "Edit9", QStringLiteral("Edit9"), 248, 8, 121, 21);
    Button3 = button(t, "Button3", QStringLiteral("Button3"), 400, 8, 75, 25, false);
    Button2 = button(t, "Button2", QStringLiteral("Button2"), 56, 272, 75, 25, false);
    Button4 = button(t, "Button4", QStringLiteral("Button4"), 192, 272, 75, 25, false);
    Button5 = button(t, "Button5", QStringLiteral("Button5"), 304, 272, 75, 25, false);
    Button6 = button(t, "Button6", QStringLiteral("Button6"), 400, 272, 75, 25, false);

    suiTabSheet7 = page("suiTabSheet7", QStringLiteral("已选择"));
    // A list of any length: wraps at its width, no scroll bars, Tab moves on.
    Memo2 = new list::PlainMemo(suiTabSheet7);
    Memo2->setObjectName(QStringLiteral("Memo2"));
    fill(suiTabSheet7, Memo2);
    buildAnalysisPage();

    runProgress = new QProgressBar(suiPageControl1);
    runProgress->setObjectName(QStringLiteral("runProgress"));
    runProgress->setFixedSize(300, 16);
    runProgress->setTextVisible(true);
    runProgress->setAlignment(Qt::AlignCenter);
    runProgress->hide();
    buildPoetryButton();

    suiPageControl1->setCurrentIndex(0);
    // Only the page shown takes input.
    auto enableShown = [this](int shown) {
        for (int i = 0; i < suiPageControl1->count(); ++i)
            suiPageControl1->widget(i)->setEnabled(i == shown);
    };
    connect(suiPageControl1, &QTabWidget::currentChanged, this, enableShown);
    enableShown(0);
}

void TFName::buildPopupMenu()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    auto item = [this](const char* name, const QString& caption) {
        QAction* a = PopupMenu1->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    N1 = item("N1", QStringLiteral("姓名排序"));
    N2 = item("N2", QStringLiteral("拼音排序"));
    N3 = item("N3", QStringLiteral("无调拼音排序"));
    N4 = item("N4", QStringLiteral("五行排序"));
    N5 = item("N5", QStringLiteral("笔画排序"));
    N6 = item("N6", QStringLiteral("凶吉排序"));
    N7 = item("N7", QStringLiteral(".com域名查询"));
    cn1 = item("cn1", QStringLiteral(".cn域名查询"));
    PopupMenu1->addSeparator();
    N8 = item("N8", QStringLiteral("按评分排序"));
}

void TFName::connectHandlers()
{
    connect(suiButton1, &QPushButton::clicked, this, &TFName::suiButton1Click);
    connect(suiButton4, &QPushButton::clicked, this, &TFName::suiButton4Click);
    connect(suiButton3, &QPushButton::clicked, this, &TFName::suiButton3Click);
    connect(suiButton2, &QPushButton::clicked, this, &TFName::suiButton2Click);
    connect(suiButton5, &QPushButton::clicked, this, &TFName::suiButton5Click);
    connect(suiButton6, &QPushButton::clicked, this, &TFName::suiButton6Click);
    connect(suiButton8, &QPushButton::clicked, this, &TFName::suiButton8Click);
    connect(suiButton7, &QPushButton::clicked, this, &TFName::suiButton7Click);
    connect(suiButton9, &QPushButton::clicked, this, &TFName::suiButton9Click);
    connect(suiButton10, &QPushButton::clicked, this, &TFName::suiButton10Click);
    for (QCheckBox* box : {CheckBox1, CheckBox2, CheckBox3, CheckBox4, CheckBox5, CheckBox6, CheckBox7, CheckBox8,
                           CheckBox9, CheckBox10, CheckBox11})
        connect(box, &QCheckBox::clicked, this, &TFName::CheckBox1Click);
    connect(N1, &QAction::triggered, this, &TFName::N1Click);
    connect(N2, &QAction::triggered, this, &TFName::N2Click);
    connect(N3, &QAction::triggered, this, &TFName::N3Click);
    connect(N4, &QAction::triggered, this, &TFName::N4Click);
    connect(N5, &QAction::triggered, this, &TFName::N5Click);
    connect(N6, &QAction::triggered, this, &TFName::N6Click);
    connect(N8, &QAction::triggered, this, &TFName::N8Click);
    connect(N7, &QAction::triggered, this, &TFName::N7Click);
    connect(cn1, &QAction::triggered, this, &TFName::cn1Click);
    connect(Button2, &QPushButton::clicked, this, &TFName::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TFName::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TFName::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &TFName::Button5Click);
    connect(Button6, &QPushButton::clicked, this, &TFName::Button6Click);

    connect(suiDBGrid1, &list::NameGrid::cellClicked, this, &TFName::suiDBGrid1CellClick);
    connect(suiDBGrid1, &list::NameGrid::doubleClicked, this, &TFName::suiDBGrid1DblClick);
    connect(suiDBGrid1, &list::NameGrid::popupRequested, PopupMenu1, [this](const QPoint& at) { PopupMenu1->popup(at); });
    // Queued: the model fails while the grid paints, and the box waits
    // until the painting is done.
    connect(DataSource1.get(), &list::NameListModel::readFailed, this, [this](const QString& message) {
        showError(QStringLiteral("名单读不出来：%1\n\n名子一栏暂时空着；文件能用以后，点“查询”或右键排序重新打开名单。")
                      .arg(message));
    }, Qt::QueuedConnection);
    connect(ADOQuery2.get(), &db::Query::afterScroll, this, &TFName::ADOQuery2AfterScroll);
    connect(ADOQuery4.get(), &db::Query::afterScroll, this, &TFName::ADOQuery2AfterScroll);
    connect(WebBrowser1, &web::BrowserPane::documentComplete, this, &TFName::WebBrowser1DocumentComplete);

    suiEdit1->installEventFilter(this);
    Memo1->viewport()->installEventFilter(this);
    Memo2->viewport()->installEventFilter(this);
}

void TFName::setFocusOrder()
{
    const QList<QWidget*> order{suiEdit1,  suiSpinEdit1, suiComboBox1, suiComboBox2, suiButton1,  Edit1,      Edit2,
                                Edit3,     Edit4,        suiButton2,   CheckBox1,    suiButton3,  suiButton4, Edit5,
                                Edit6,     Edit7,        suiMemo1,     CheckBox2,    CheckBox3,   CheckBox4,  CheckBox5,
                                CheckBox6, CheckBox7,    CheckBox8,    CheckBox9,    CheckBox10,  CheckBox11, suiButton5,
                                suiButton6, suiButton7,  suiButton8,   suiButton9,   suiButton10};
    for (int i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order[i], order[i + 1]);
}

bool TFName::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut && watched == suiEdit1)
        suiEdit1Exit();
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

void TFName::FormCreate()
{
    guarded([this] {
        makeSoPaneSilent();
        loadSelectedNames();
        openDatabase();
        openNameList();
    });
}

void TFName::openDatabase()
{
    adoConnData.close();
    // Until the file is known good the connection has no path, so that no
    // later statement touches a file refused here.
    prepareDataFile(paths_);
    adoConnData.setReplacement(paths_.replacement());
    adoConnData.setPath(paths_.dataFile());
    adoConnData.open();
}

void TFName::openNameList()
{
    ADOQuery2->close();
    ADOQuery2->setSql(QStringLiteral("select * from tName "));
    ADOQuery2->open();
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
        navigateBannerPane();
        // A data file that could not be opened at creation was reported
        // there; trying it again here would only say the same twice.
        if (adoConnData.isOpen())
            LoadLastSurname();
        navigateSearchPanes();
        navigateSoPane();
    });
}

void TFName::closeEvent(QCloseEvent* e)
{
    // A run stops at its next row and closes the window when it has ended.
    if (runActive_) {
        StopRequested = true;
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
    if (!saveSelectedNames())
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
        adoConnData.exec(QStringLiteral("delete from tName"));
        adoConnData.close();
        db::compactDataFile(dataFile);
    });
    return true;
}

// ----------------------------------------------------- the window's own

void TFName::suiEdit1Exit() { suiEdit1->setText(text::trimBlanks(suiEdit1->text())); }

void TFName::Memo1DblClick() { Memo1->selectAll(); }

void TFName::Memo2DblClick() { Memo2->selectAll(); }

bool TFName::hasCurrentRow() const
{
    return DataSource1->isEnabled() && ADOQuery2->isOpen() && !ADOQuery2->eof();
}

void TFName::ADOQuery2AfterScroll()
{
    guarded([this] {
        if (ADOQuery2->eof())
            suiDBGrid1->setDefaultDrawing(true);
        analysisRowChanged();
    });
}

} // namespace app
