// The window's layout: its controls with their names, captions, places and
// sizes, the pages, the grid's menu, the focus order, and which handler
// each control's events go to.
#include "tfname.h"

#include "analysispage.h"
#include "birthchoice.h"
#include "db/query.h"
#include "fixedchoice.h"
#include "list/namegrid.h"
#include "list/namelistmodel.h"
#include "list/plainmemo.h"
#include "nameanalysis.h"
#include "namelist.h"
#include "poetrybooks.h"
#include "selectednames.h"
#include "skin.h"
#include "spinedit.h"
#include "web/browserpane.h"
#include "webcommands.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace app {

namespace {
// Makes a W owned by parent and names it from the Latin-1 name. With the default negative width it
// only moves the widget and lets adjustSize pick a size for its current content, and h is then not
// read. With a width given, the widget gets exactly that rectangle.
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

// place has already sized the label while its text was empty, so when no width is given the label
// is sized again once the caption is set. For example, label(p, "Label1", "输入你姓：", 16, 14) ends up
// just wide enough for its text at (16, 14); a given rectangle is kept as it is.
QLabel* label(QWidget* parent, const char* name, const QString& caption, int x, int y, int w = -1, int h = -1)
{
    auto* l = place<QLabel>(parent, name, x, y, w, h);
    l->setText(caption);
    if (w < 0)
        l->adjustSize();
    return l;
}

// Buttons always get a fixed rectangle. A skinned button carries the dynamic property "skin" with
// the value "mac" for whatever reads that property. The birth clear button and the buttons on the
// page "测试" pass false, so they stay unmarked.
QPushButton* button(QWidget* parent, const char* name, const QString& caption, int x, int y, int w, int h,
                    bool skinned = true)
{
    auto* b = place<QPushButton>(parent, name, x, y, w, h);
    b->setText(caption);
    if (skinned)
        b->setProperty("skin", QStringLiteral("mac"));
    return b;
}

// Read-only is off by default; shownBox is the caller that turns it on for the detail boxes.
QLineEdit* edit(QWidget* parent, const char* name, const QString& text, int x, int y, int w, int h,
                bool readOnly = false)
{
    auto* e = place<QLineEdit>(parent, name, x, y, w, h);
    e->setText(text);
    e->setReadOnly(readOnly);
    return e;
}

// A caption and the read-only box it names, which the details fill.
QLineEdit* shownBox(QWidget* parent, QLabel*& caption, const char* captionName, const QString& text, QRect captionAt,
                    const char* boxName, QRect boxAt)
{
    // The label is handed back through the caption reference and the box as the return value, so
    // one call fills both members, such as lName and Edit1.
    caption = label(parent, captionName, text, captionAt.x(), captionAt.y(), captionAt.width(), captionAt.height());
    return edit(parent, boxName, QString(), boxAt.x(), boxAt.y(), boxAt.width(), boxAt.height(), true);
}

// setChecked here fires no clicked signal, and the handlers are connected only later, so the
// starting state runs no handler.
QCheckBox* check(QWidget* parent, const char* name, const QString& caption, int x, int y, int w, int h, bool on)
{
    auto* c = place<QCheckBox>(parent, name, x, y, w, h);
    c->setText(caption);
    c->setChecked(on);
    return c;
}

// An editable box of the tones 0 to 4. With NoInsert, text typed by the user never becomes a new
// item. The starting text is set as the edit text, so "2" shows as typed text and is matched
// against no list entry.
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

// Every control sits at a fixed pixel position on p. Each call stores its result in the window
// member that the handlers, the key order and the accessible names refer to later.
void TFName::buildTopPanel(QWidget* p)
{
    Label1 = label(p, "Label1", QStringLiteral("输入你姓："), 16, 14);
    suiEdit1 = edit(p, "suiEdit1", QString(), 90, 9, 47, 19);
    Label2 = label(p, "Label2", QStringLiteral("选择字数："), 144, 12);
    suiSpinEdit1 = place<SpinEdit>(p, "suiSpinEdit1", 209, 8, 32, 19);
    // The range is set before the value, so the starting value 2 lies inside 1 to 2 and is not
    // clamped.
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

    Edit1 = shownBox(p, lName, "lName", QStringLiteral("姓名"), {49, 40, 32, 13}, "Edit1", {88, 36, 78, 21});
    Edit2 = shownBox(p, lPY, "lPY", QStringLiteral("拼音"), {176, 40, 33, 13}, "Edit2", {208, 34, 78, 21});
    Edit3 = shownBox(p, lYD, "lYD", QStringLiteral("音调"), {288, 38, 33, 13}, "Edit3", {320, 32, 78, 21});
    Label5 = label(p, "Label5", QStringLiteral("处理"), 400, 36, 41, 13);
    Edit4 = edit(p, "Edit4", QStringLiteral("字或者拼音"), 456, 32, 97, 21);
    suiButton2 = button(p, "suiButton2", QStringLiteral("查询"), 560, 29, 49, 27);
    CheckBox1 = check(p, "CheckBox1", QStringLiteral("选中"), 648, 30, 97, 17, false);

    Edit5 = shownBox(p, Label6, "Label6", QStringLiteral("五行"), {51, 68, 38, 13}, "Edit5", {88, 66, 53, 21});
    Edit6 = shownBox(p, Label7, "Label7", QStringLiteral("笔画"), {176, 68, 24, 13}, "Edit6", {208, 63, 78, 21});
    Edit7 = shownBox(p, Label8, "Label8", QStringLiteral("不雅"), {288, 68, 33, 13}, "Edit7", {320, 62, 78, 21});
    suiMemo1 = place<QPlainTextEdit>(p, "suiMemo1", 456, 54, 289, 99);
    suiMemo1->setPlainText(QStringLiteral("分析"));
    suiMemo1->setTabChangesFocus(true);

    // Of the exclusion row, only "去凶" starts ticked.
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
    // 一字固定 and the birth choice share the rest of that row, left of the
    // memo.
    fixedCaption = label(p, "fixedCaption", QStringLiteral("一字固定"), 78, 113, 50, 15);
    fixedEdit = edit(p, "fixedEdit", QString(), 128, 112, 24, 17);
    fixedEdit->setAccessibleName(QStringLiteral("一字固定"));
    fixedEdit->setToolTip(QStringLiteral("家里定好的辈分字：填一个字，生成的名字都是两个字，都带这个字；空着不固定"));
    // Makes the caption the buddy label of fixedEdit, so the caption is tied to the box it names.
    fixedCaption->setBuddy(fixedEdit);
    fixedPlaceBox = place<QComboBox>(p, "fixedPlaceBox", 154, 112, 64, 17);
    fixedPlaceBox->addItems({QStringLiteral("第一字"), QStringLiteral("第二字")});
    fixedPlaceBox->setAccessibleName(QStringLiteral("一字固定的位置"));
    fixedPlaceBox->setToolTip(QStringLiteral("固定的字放在名字的第一个字还是第二个字；这个位置的音调不再看"));
    // Starts empty and hidden. showBirthPreference shows this line and the clear button only when
    // a preference is set, and hides both again when it is cleared.
    birthLine = label(p, "birthLine", QString(), 224, 113, 188, 15);
    birthLine->hide();
    birthClearButton = button(p, "birthClearButton", QStringLiteral("清除"), 414, 112, 38, 17, false);
    birthClearButton->setAccessibleName(QStringLiteral("清除按生辰选的五行"));
    birthClearButton->setToolTip(QStringLiteral("不再按生辰给名字加减分；“去金”…“去土”的勾选不变"));
    birthClearButton->hide();

    suiButton5 = button(p, "suiButton5", QStringLiteral("网上叫这个名子的人多吗"), 1, 129, 152, 27);
    suiButton6 = button(p, "suiButton6", QStringLiteral("五格分析"), 153, 129, 80, 27);
    suiButton8 = button(p, "suiButton8", QStringLiteral("生辰分字"), 233, 129, 80, 27);
    suiButton7 = button(p, "suiButton7", QStringLiteral("下一字"), 320, 130, 49, 27);
    suiButton9 = button(p, "suiButton9", QStringLiteral("上一字"), 368, 130, 49, 27);
    suiButton10 = button(p, "suiButton10", QStringLiteral("下一音"), 416, 130, 49, 27);
}

// The tabs get their indices from the order of the addTab calls: 名子 is 0, then yahoo, baidu,
// google, so, 测试, 已选择, and last 五格 from buildAnalysisPage.
void TFName::buildPages(QWidget*)
{
    // The page is made without a parent; addTab gives it to the tab widget.
    auto page = [this](const char* name, const QString& caption) {
        auto* w = new QWidget;
        w->setObjectName(QString::fromLatin1(name));
        suiPageControl1->addTab(w, caption);
        return w;
    };
    // The content fills the page with no margins and a stretch of 1. The layout is returned so
    // that more rows can be added under the content, as the grid page does with its status line
    // and browser strip.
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
    // The grid only shows the model; the model itself is held by DataSource1.
    suiDBGrid1->setModel(DataSource1.get());
    suiDBGrid1->setToolTip(QStringLiteral("双击选中"));
    listStatus = new QLabel(suiTabSheet2);
    listStatus->setObjectName(QStringLiteral("listStatus"));
    listStatus->setTextFormat(Qt::PlainText);
    listStatus->setContentsMargins(4, 1, 4, 1);
    listStatus->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The strip has a fixed height of 80, so the grid, with its stretch of 1, takes all the height
    // that the status line and the strip leave.
    WebBrowser1 = pane(suiTabSheet2, "WebBrowser1");
    WebBrowser1->setFixedHeight(80);
    QVBoxLayout* gridPage = fill(suiTabSheet2, suiDBGrid1);
    gridPage->addWidget(listStatus);
    gridPage->addWidget(WebBrowser1);

    // A page that is one browser pane.
    const auto panePage = [&](QWidget*& sheet, const char* sheetName, web::BrowserPane*& b, const char* name,
                              const QString& caption) {
        sheet = page(sheetName, caption);
        b = pane(sheet, name);
        fill(sheet, b);
    };
    panePage(suiTabSheet4, "suiTabSheet4", yahoo, "yahoo", QStringLiteral("yahoo"));
    panePage(suiTabSheet1, "suiTabSheet1", baidu, "baidu", QStringLiteral("baidu"));
    panePage(suiTabSheet3, "suiTabSheet3", google, "google", QStringLiteral("google"));
    panePage(suiTabSheet5, "suiTabSheet5", WebBrowser3, "WebBrowser3", QStringLiteral("so"));

    suiTabSheet6 = page("suiTabSheet6", QStringLiteral("测试"));
    QWidget* t = suiTabSheet6;
    // The page "测试" is laid out by absolute positions. Memo1 passes Tab on to the next control
    // rather than inserting a tab character.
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
    // Under it, in a part the user can drag larger, the table of its names
    // and the buttons that export and print them.
    auto* split = new QSplitter(Qt::Vertical, suiTabSheet7);
    split->setObjectName(QStringLiteral("selectedSplit"));
    Memo2 = new list::PlainMemo(split);
    Memo2->setObjectName(QStringLiteral("Memo2"));
    auto* below = new QWidget(split);
    auto* belowRows = new QVBoxLayout(below);
    belowRows->setContentsMargins(0, 4, 0, 0);
    selectedTable = new QTableView(below);
    selectedTable->setObjectName(QStringLiteral("selectedTable"));
    selectedTable->setAccessibleName(QStringLiteral("已选择的名字"));
    selectedTable->setToolTip(QStringLiteral("点一个名字（或按回车），在“五格”页看它的分析；点表头按这一栏排序"));
    belowRows->addWidget(selectedTable, 1);
    auto* buttons = new QHBoxLayout;
    exportButton = new QPushButton(QStringLiteral("导出…"), below);
    exportButton->setObjectName(QStringLiteral("exportButton"));
    exportButton->setAccessibleName(exportButton->text());
    exportButton->setToolTip(QStringLiteral("把这些名字存成 PDF（可打印、发给家人）或 CSV 表格"));
    printButton = new QPushButton(QStringLiteral("打印"), below);
    printButton->setObjectName(QStringLiteral("printButton"));
    printButton->setAccessibleName(printButton->text());
    buttons->addWidget(exportButton);
    buttons->addWidget(printButton);
    buttons->addStretch(1);
    belowRows->addLayout(buttons);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 2);
    fill(suiTabSheet7, split);
    // Both must come after the other pages: the analysis page has to be the last tab, and the
    // corner widget needs the tab widget to sit in.
    buildAnalysisPage();
    buildRunCorner();

    suiPageControl1->setCurrentIndex(0);
    // Only the page shown takes input.
    auto enableShown = [this](int shown) {
        for (int i = 0; i < suiPageControl1->count(); ++i)
            suiPageControl1->widget(i)->setEnabled(i == shown);
    };
    connect(suiPageControl1, &QTabWidget::currentChanged, this, enableShown);
    // setCurrentIndex ran before the connection was made, so the first state has to be applied by
    // this explicit call.
    enableShown(0);
}

// The analysis page has to exist before makeConcerns, which hands it to NameAnalysis together with
// the tab widget and this sheet.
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
}

// "诗词取名" in the corner of the page tabs, where the progress of a run
// shows while it goes on; its arrow opens the menu of the books.
void TFName::buildRunCorner()
{
    auto* corner = new QWidget(suiPageControl1);
    corner->setObjectName(QStringLiteral("runCorner"));
    auto* row = new QHBoxLayout(corner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    runProgress = new QProgressBar(corner);
    runProgress->setObjectName(QStringLiteral("runProgress"));
    runProgress->setFixedSize(300, 16);
    runProgress->setTextVisible(true);
    runProgress->setAlignment(Qt::AlignCenter);
    runProgress->hide();
    row->addWidget(runProgress);

    poetryButton = new QToolButton(corner);
    poetryButton->setObjectName(QStringLiteral("poetryButton"));
    poetryButton->setText(QStringLiteral("诗词取名"));
    poetryButton->setToolTip(QStringLiteral("从诗经、楚辞、唐诗、宋词等的诗句里取名，每个名字都注明出处。\n"
                                            "点右边的小箭头，选从哪几部诗词集里取。"));
    poetryButton->setPopupMode(QToolButton::MenuButtonPopup);
    poetryMenu = new BookMenu(poetryButton);
    poetryMenu->setObjectName(QStringLiteral("poetryMenu"));
    poetryButton->setMenu(poetryMenu);
    row->addWidget(poetryButton);
    suiPageControl1->setCornerWidget(corner, Qt::TopRightCorner);
}

// The items appear in the order they are added, and 按评分排序 comes after the separator. N7 and cn1
// open domain pages; the other items sort the list.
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

// Each concern gets what it needs of the window; the window's data members
// are made by then, the controls too.
void TFName::makeConcerns()
{
    web_ = std::make_unique<WebCommands>(paths_.settingsFile(),
                                         WebPanes{WebBrowser1, yahoo, baidu, google, WebBrowser3}, this);
    names_ = std::make_unique<NameList>(adoConnData, *ADOQuery2, *ADOQuery3, *ADOQuery4, *DataSource1, profile,
                                        StopRequested, static_cast<ListWork&>(*this));
    selected_ = std::make_unique<SelectedNames>(
        paths_.selectedNamesFile(), *Memo2, *names_, *web_, adoConnData, static_cast<const ChoiceSource&>(*this),
        ShortlistControls{selectedTable, exportButton, printButton, suiPageControl1, suiTabSheet7}, this);
    poetryBooks_ = std::make_unique<PoetryBooks>(adoConnData, paths_.settingsFile(), *poetryMenu, this);
    RunWindow& runSide = *this;
    runs_ = std::make_unique<Runs>(adoConnData, *ADOQuery1, *names_, profile, StopRequested, runSide);
    analysis_ = std::make_unique<NameAnalysis>(adoConnData, *names_, profile, static_cast<const ChoiceSource&>(runSide),
                                               *analysisPage, *suiPageControl1, *suiTabSheet8);
    birth_ = std::make_unique<BirthChoice>(paths_.settingsFile(), this);
    fixed_ = std::make_unique<FixedChoice>(paths_.settingsFile(), *fixedEdit, *fixedPlaceBox, this);
}

// Several connections use the pointers that makeConcerns sets (analysis_, selected_, birth_), so
// makeConcerns must run first.
void TFName::connectHandlers()
{
    connect(suiButton1, &QPushButton::clicked, this, &TFName::suiButton1Click);
    connect(suiButton4, &QPushButton::clicked, this, &TFName::suiButton4Click);
    connect(suiButton3, &QPushButton::clicked, this, &TFName::suiButton3Click);
    // Esc stops a search or a sort as "中断" does, from wherever the focus is.
    stopKey_ = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    stopKey_->setContext(Qt::WindowShortcut);
    // Esc starts disabled and does nothing until something enables the shortcut.
    stopKey_->setEnabled(false);
    connect(stopKey_, &QShortcut::activated, this, &TFName::suiButton3Click);
    connect(suiButton2, &QPushButton::clicked, this, &TFName::suiButton2Click);
    connect(suiButton5, &QPushButton::clicked, this, &TFName::suiButton5Click);
    connect(suiButton6, &QPushButton::clicked, this, &TFName::suiButton6Click);
    connect(suiButton8, &QPushButton::clicked, this, &TFName::suiButton8Click);
    connect(suiButton7, &QPushButton::clicked, this, &TFName::suiButton7Click);
    connect(suiButton9, &QPushButton::clicked, this, &TFName::suiButton9Click);
    connect(suiButton10, &QPushButton::clicked, this, &TFName::suiButton10Click);
    // All eleven boxes run the same handler. It re-applies CheckBox1's state to the list and
    // refreshes the count line, and does nothing during a run. The handler listens to clicked, so
    // the setChecked calls in restoreChoices and applyChosenElements do not reopen the list.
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

    // A single click shows the row's details; a double click and activation (Enter) both toggle
    // the row's mark.
    connect(suiDBGrid1, &list::NameGrid::cellClicked, this, &TFName::suiDBGrid1CellClick);
    connect(suiDBGrid1, &list::NameGrid::doubleClicked, this, &TFName::suiDBGrid1DblClick);
    connect(suiDBGrid1, &list::NameGrid::activated, this, &TFName::suiDBGrid1DblClick);
    // The menu opens at the point the grid reports. Because PopupMenu1 is the connection's
    // context, the connection ends if the menu is destroyed.
    connect(suiDBGrid1, &list::NameGrid::popupRequested, PopupMenu1, [this](const QPoint& at) { PopupMenu1->popup(at); });
    // Queued: the model fails while the grid paints, and the box waits
    // until the painting is done.
    connect(DataSource1.get(), &list::NameListModel::readFailed, this, [this](const QString& message) {
        showError(QStringLiteral("名单读不出来：%1\n\n名子一栏暂时空着；文件能用以后，点“查询”或右键排序重新打开名单。")
                      .arg(message));
    }, Qt::QueuedConnection);
    // Both queries scroll into the same handler, which reads its state from ADOQuery2 alone.
    connect(ADOQuery2.get(), &db::Query::afterScroll, this, &TFName::ADOQuery2AfterScroll);
    connect(ADOQuery4.get(), &db::Query::afterScroll, this, &TFName::ADOQuery2AfterScroll);
    connect(WebBrowser1, &web::BrowserPane::documentComplete, this, &TFName::WebBrowser1DocumentComplete);
    connect(poetryButton, &QToolButton::clicked, this, &TFName::poetryButtonClick);
    // The book menu is filled each time just before it shows, and a failure there is reported
    // through guarded.
    connect(poetryMenu, &QMenu::aboutToShow, this, [this] { guarded([this] { poetryBooks_->fillMenu(); }); });

    // The page "五格" follows the current row, also when the list is
    // reopened empty or closed (which raises no after-scroll), the surname
    // box, and the sex that "去男"/"去女" give the score.
    connect(ADOQuery2.get(), &db::Query::reopened, analysis_.get(), &NameAnalysis::rowChanged);
    // The details and the count under the grid follow the list the same way.
    connect(ADOQuery2.get(), &db::Query::reopened, this, [this] {
        showCurrentRow();
        showListStatus();
    });
    // suiEdit1 feeds two slots connected in order, first showCurrentRow and then the analysis's
    // rowChanged at the line below the event filter, and Qt runs direct slots in the order they
    // were connected.
    connect(suiEdit1, &QLineEdit::textChanged, this, &TFName::showCurrentRow);
    // Typing into the search box replaces its hint: the hint is selected
    // whenever the box takes the focus, by Tab or by a click.
    Edit4->installEventFilter(this);
    connect(suiEdit1, &QLineEdit::textChanged, analysis_.get(), &NameAnalysis::rowChanged);
    // These listen to toggled, not clicked, so a change made in code also moves the analysis score
    // and the selected table.
    for (QCheckBox* box : {CheckBox4, CheckBox5})
        connect(box, &QCheckBox::toggled, analysis_.get(), &NameAnalysis::choiceChanged);
    connect(analysisPage, &AnalysisPage::birthRequested, this, &TFName::openBirthDialog);
    // The table of the selected names follows what its values depend on.
    for (QCheckBox* box : {CheckBox4, CheckBox5})
        connect(box, &QCheckBox::toggled, selected_.get(), &SelectedNames::contextChanged);
    // chosenElementsChanged, which applyChosenElements emits, reaches the selected table first and
    // the analysis page second, in the order of connection.
    connect(this, &TFName::chosenElementsChanged, selected_.get(), &SelectedNames::setChosenElements);
    connect(birth_.get(), &BirthChoice::preferenceChanged, selected_.get(), &SelectedNames::contextChanged);
    // A name clicked in the table is shown on the page "五格".
    connect(selected_.get(), &SelectedNames::nameChosen, analysis_.get(), &NameAnalysis::showFullName);
    connect(this, &TFName::chosenElementsChanged, analysis_.get(), &NameAnalysis::setChosenElements);
    // Choosing elements in the birth dialog ticks the exclusion boxes through applyChosenElements,
    // and that in turn emits chosenElementsChanged. A changed preference reaches the selected
    // table first and the birth line second.
    connect(birth_.get(), &BirthChoice::elementsChosen, this, &TFName::applyChosenElements);
    connect(birth_.get(), &BirthChoice::preferenceChanged, this, &TFName::showBirthPreference);
    connect(birthClearButton, &QPushButton::clicked, this, &TFName::birthClearButtonClick);

    // The memos are filtered on their viewports because a QPlainTextEdit receives its mouse events
    // there, not on the editor widget itself.
    suiEdit1->installEventFilter(this);
    Memo1->viewport()->installEventFilter(this);
    Memo2->viewport()->installEventFilter(this);
}

} // namespace app
