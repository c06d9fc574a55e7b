#pragma once

#include "app/namelist.h"
#include "app/paths.h"
#include "app/runs.h"
#include "analysis/elements.h"
#include "db/database.h"
#include "generate/surnameprofile.h"
#include "list/details.h"

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QShortcut;
class QTabWidget;
class QTableView;
class QToolButton;

namespace db {
class Query;
}
namespace tools {
enum class Target;
}
namespace list {
class NameGrid;
class NameListModel;
class PlainMemo;
}
namespace web {
class BrowserPane;
}

namespace app {

class AnalysisPage;
class KeyboardFlow;
class BirthChoice;
class FixedChoice;
class NameAnalysis;
class NameList;
class PoetryBooks;
class SelectedNames;
class SkinFrame;
class SpinEdit;
class WebCommands;

// The main window. It owns every control, lays them out, and handles every
// event; handlers are named after their component and event. Each handler
// reads the controls, calls the class of its concern, and writes the
// result back:
//   Runs           the runs: tone pattern, any combination, poems (runs.h)
//   PoetryBooks    the books of "诗词取名" and their menu (poetrybooks.h)
//   NameList       the list: opening, searching, sorting, "选中", stepping,
//                  the details of a name (namelist.h)
//   SelectedNames  marking and the list of selected names (selectednames.h)
//   WebCommands    the browser panes and the outside pages (webcommands.h)
//   NameAnalysis   the page "五格" (nameanalysis.h)
//   BirthChoice    生辰分字 and the element boxes it sets (birthchoice.h)
//   ImportPage     the import tools of the page "测试" (importpage.h)
// The window gives them what they need of it through RunWindow (the runs),
// ListWork (a search, a sort, "选中") and list::DetailsView (the details of
// a name).
class TFName : public QWidget, private RunWindow, private ListWork, private list::DetailsView {
    Q_OBJECT
public:
    explicit TFName(const AppPaths& paths, QWidget* parent = nullptr);
    ~TFName() override;

    const AppPaths& paths() const { return paths_; }
    // A run, or a search, a sort or "选中" (NameList::isBusy): what would
    // scan the list or write into the data file waits.
    bool isRunning() const;
    // The list has a current row for the handlers that act on one: it is
    // open, not past its end, and shown in the grid (see NameList).
    bool hasCurrentRow() const;

    // ---- controls of the top panel
    QFrame* Panel1;
    QLabel* Label1;
    QLineEdit* suiEdit1;
    QLabel* Label2;
    SpinEdit* suiSpinEdit1;
    QLabel* Label3;
    QComboBox* suiComboBox1;
    QLabel* Label4;
    QComboBox* suiComboBox2;
    QPushButton* suiButton1;
    QPushButton* suiButton4;
    QPushButton* suiButton3;
    QLabel* lName;
    QLineEdit* Edit1;
    QLabel* lPY;
    QLineEdit* Edit2;
    QLabel* lYD;
    QLineEdit* Edit3;
    QLabel* Label5;
    QLineEdit* Edit4;
    QPushButton* suiButton2;
    QCheckBox* CheckBox1;
    QLabel* Label6;
    QLineEdit* Edit5;
    QLabel* Label7;
    QLineEdit* Edit6;
    QLabel* Label8;
    QLineEdit* Edit7;
    QPlainTextEdit* suiMemo1;
    QCheckBox* CheckBox2;
    QCheckBox* CheckBox3;
    QCheckBox* CheckBox4;
    QCheckBox* CheckBox5;
    QCheckBox* CheckBox6;
    QCheckBox* CheckBox7;
    QCheckBox* CheckBox8;
    QCheckBox* CheckBox9;
    QCheckBox* CheckBox10;
    QCheckBox* CheckBox11;   // 去生僻: under the row of the other boxes
    // 一字固定 beside it: the character every name holds, and its place.
    QLabel* fixedCaption;
    QLineEdit* fixedEdit;
    QComboBox* fixedPlaceBox;   // 第一字, 第二字
    // The elements 生辰分字 chose for the runs ("按生辰：喜 水、木"), and the
    // button that clears them; both hidden while none are chosen.
    QLabel* birthLine;
    QPushButton* birthClearButton;
    QPushButton* suiButton5;
    QPushButton* suiButton6;
    QPushButton* suiButton8;
    QPushButton* suiButton7;
    QPushButton* suiButton9;
    QPushButton* suiButton10;
    QProgressBar* runProgress;   // shown during a run only, beside the page tabs
    // "诗词取名" beside the page tabs, where the progress shows during a
    // run; its arrow opens the menu of the books names are taken from.
    QToolButton* poetryButton;
    QMenu* poetryMenu;

    // ---- pages
    SkinFrame* suiForm1;
    QTabWidget* suiPageControl1;
    QWidget* suiTabSheet2;   // 名子
    QWidget* suiTabSheet4;   // yahoo
    QWidget* suiTabSheet1;   // baidu
    QWidget* suiTabSheet3;   // google
    QWidget* suiTabSheet5;   // so
    QWidget* suiTabSheet6;   // 测试
    QWidget* suiTabSheet7;   // 已选择
    list::NameGrid* suiDBGrid1;
    // Under the grid: how many names the list shows after every run,
    // search and sort, and what a kept search text did to a sort.
    QLabel* listStatus;
    web::BrowserPane* WebBrowser1;   // the banner pane
    web::BrowserPane* yahoo;
    web::BrowserPane* baidu;
    web::BrowserPane* google;
    web::BrowserPane* WebBrowser3;   // so
    QPlainTextEdit* Memo1;
    QLineEdit* Edit8;
    QLineEdit* Edit9;
    QPushButton* Button2;
    QPushButton* Button3;
    QPushButton* Button4;
    QPushButton* Button5;
    QPushButton* Button6;
    list::PlainMemo* Memo2;
    // Under the list: its names side by side, and their export and print.
    QTableView* selectedTable;
    QPushButton* exportButton;   // 导出…
    QPushButton* printButton;    // 打印
    QWidget* suiTabSheet8;   // 五格
    AnalysisPage* analysisPage;

    // ---- the grid's popup menu
    QMenu* PopupMenu1;
    QAction* N1;
    QAction* N2;
    QAction* N3;
    QAction* N4;
    QAction* N5;
    QAction* N6;
    QAction* N7;
    QAction* cn1;
    QAction* N8;   // 按评分排序, after a separator

    // ---- data
    // Members are destroyed in the reverse order of their declaration, all
    // before ~QWidget deletes the child widgets: the classes of the
    // concerns first (they are declared last), then the model lets go of
    // the list cursor, each query detaches from the connection, and the
    // connection closes last.
    db::Database adoConnData;
    std::unique_ptr<db::Query> ADOQuery1;   // first characters of a run
    std::unique_ptr<db::Query> ADOQuery2;   // the name list
    std::unique_ptr<db::Query> ADOQuery3;   // remarks; last surname
    std::unique_ptr<db::Query> ADOQuery4;   // next sound
    std::unique_ptr<list::NameListModel> DataSource1;

    // ---- state
    generate::SurnameProfile profile;
    bool StopRequested = false;

public slots:
    void FormCreate();
    void FormShow();
    bool FormClose();   // false: the window stays open

    void suiEdit1Exit();
    void Memo1DblClick();
    void Memo2DblClick();

    void suiButton1Click();
    void suiButton4Click();
    void suiButton3Click();
    void poetryButtonClick();

    void suiButton2Click();
    void N1Click();
    void N2Click();
    void N3Click();
    void N4Click();
    void N5Click();
    void N6Click();
    void N8Click();
    void CheckBox1Click();
    void suiDBGrid1CellClick(int column);
    void suiDBGrid1DblClick();
    void ADOQuery2AfterScroll();
    void suiButton7Click();
    void suiButton9Click();
    void suiButton10Click();

    void WebBrowser1DocumentComplete();
    void N7Click();
    void cn1Click();
    void suiButton5Click();
    void suiButton6Click();
    void suiButton8Click();

    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button6Click();

public:
    // 生辰分字: the dialog (also for the page 五格), and the elements chosen
    // in it for the child, which the window keeps for the session.
    void openBirthDialog();
    analysis::ElementSet chosenElements() const;
    // Ticks 去X for every element not chosen and unticks the others,
    // leaves the other boxes alone, and tells the user what changed.
    void applyChosenElements(analysis::ElementSet chosen);
    // The page "五格" (its slot showFullName shows any name there).
    NameAnalysis* nameAnalysis() const { return analysis_.get(); }
    // The line of the birth preference and the page "五格" follow it.
    void showBirthPreference(const analysis::ElementPreference& preference);
    void birthClearButtonClick();

    // The default error handler: the message in an error box captioned with
    // the application title. Every handler ends here with what escapes it.
    void showError(const QString& message);
    void guarded(const std::function<void()>& handler);

signals:
    void chosenElementsChanged(analysis::ElementSet chosen);

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The layout (tfname_layout.cpp).
    void buildTopPanel(QWidget* parent);
    void buildPages(QWidget* parent);
    void buildAnalysisPage();
    void buildRunCorner();
    void buildPopupMenu();
    void makeConcerns();
    // What the last session kept of the boxes: 一字固定, the birth choice.
    void restoreChoices();
    void connectHandlers();
    void setFocusOrder();
    void setAccessibleNames();

    // Steps of the create and show sequences.
    void openDatabase();
    void LoadLastSurname();
    void importLines(tools::Target target);

    // What the runs and the details need of the window.
    RunChoice currentChoice() const override;
    QWidget* boxParent() override { return this; }
    void showSurname(const generate::SurnameProfile& p) override;
    void enableRunButtons(bool on) override;
    void setRunning(bool running) override;
    void showProgressBar(bool shown) override;
    void showProgress(const QString& character, int done, int total, qint64 names) override;
    void runEnded() override;
    QString surnameText() const override;
    void setListBusy(bool busy) override;
    void showListWork(const QString& line) override;
    void setBox(Box box, const QString& text) override;
    void clearRemarks() override;
    void addRemark(const QString& line) override;
    // The details memo of a name from poetry begins with its line.
    void showPoemSourceInMemo();
    // The details boxes and the remarks follow the current row, whatever
    // made it current; they empty when the list shown has no row.
    void showCurrentRow();
    void showListStatus();

    AppPaths paths_;
    bool shown_ = false;
    bool closePending_ = false;   // the window was closed during a run or a list action
    QShortcut* stopKey_ = nullptr;   // Esc: stops a list action
    bool detailsOfARow_ = false;  // the details boxes show a row of the list
    // The program's folder cannot be written and the user's own files are
    // used for the first time: said once, at show.
    QString filesElsewhere_;
    KeyboardFlow* keys_ = nullptr;

    // The concerns, in the order they are made; each holds references to
    // what is declared above it.
    std::unique_ptr<WebCommands> web_;
    std::unique_ptr<NameList> names_;
    std::unique_ptr<SelectedNames> selected_;
    std::unique_ptr<PoetryBooks> poetryBooks_;
    std::unique_ptr<Runs> runs_;
    std::unique_ptr<NameAnalysis> analysis_;
    std::unique_ptr<BirthChoice> birth_;
    std::unique_ptr<FixedChoice> fixed_;
};

} // namespace app
