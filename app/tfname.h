#pragma once

#include "app/paths.h"
#include "analysis/elements.h"
#include "analysis/score.h"
#include "analysis/strokes.h"
#include "analysis/wugetables.h"
#include "db/database.h"
#include "generate/surname.h"
#include "generate/surnameprofile.h"
#include "list/selectednames.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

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
class QTabWidget;
class QToolButton;

namespace analysis {
class BadSounds;
class Calendar;
struct WuGeAnalysis;
}
namespace db {
class Query;
}
namespace generate {
struct PoetryBook;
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

class BirthDialog;
class AnalysisPage;
class SkinFrame;
class SpinEdit;

// The main window. It owns every control and handles every event; each
// handler reads the controls, calls into a subsystem and writes the result
// back. Handlers are named after their component and event.
class TFName : public QWidget {
    Q_OBJECT
public:
    explicit TFName(const AppPaths& paths, QWidget* parent = nullptr);
    ~TFName() override;

    const AppPaths& paths() const { return paths_; }
    bool isRunning() const { return runActive_; }
    // The list has a current row for the handlers that act on one: it is
    // open, not past its end, and shown in the grid. During a run the grid is
    // detached and the list cursor is lent to the surname look-up, so
    // nothing may act on "its" row then.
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
    // before ~QWidget deletes the child widgets: the model lets go of the
    // list cursor first, then each query detaches from the connection, and
    // the connection closes last.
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
    analysis::ElementSet chosenElements() const { return chosenElements_; }
    // Ticks 去X for every element not chosen and unticks the others,
    // leaves the other boxes alone, and tells the user what changed.
    void applyChosenElements(analysis::ElementSet chosen);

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
    void buildTopPanel(QWidget* parent);
    void buildPages(QWidget* parent);
    void buildPopupMenu();
    void connectHandlers();
    void setFocusOrder();

    // Steps of the create and show sequences that the subsystems fill.
    void makeSoPaneSilent();
    void loadSelectedNames();
    void openDatabase();
    void openNameList();
    void navigateBannerPane();
    void LoadLastSurname();

    // The generation runs.
    bool databaseUsable();
    bool BeginRun(generate::LookUpVariant variant);
    void runGeneration(bool anyCombination);
    QString exclusionClause() const;
    analysis::Sex sexOfTheBoxes() const;
    void finishRun();
    void setRunning(bool running);
    void navigateSearchPanes();
    void navigateSoPane();
    // The marking step of a double click: the search panes look up the name
    // (yahoo, baidu, google) and the full name (so).
    void pointSearchPanesAt(const QString& name, const QString& fullName);
    // The close step of the list: writes the selected names when they
    // changed since they were loaded or last written. When that fails the
    // user chooses between staying (false) and closing without them.
    bool saveSelectedNames();
    class ListView;   // what the list's handlers need of the window

    // The page "五格" follows the current row and the surname box; it works
    // the analysis out when it is shown, at most once per turn of the event
    // loop, so that stepping through thousands of rows costs nothing.
    void buildAnalysisPage();
    void analysisRowChanged();
    void updateAnalysisPage();
    void showAnalysisPage();
    QString chosenElementsHtml() const;
    QString scoreHtml(const analysis::WuGeAnalysis& a);

    // Names from poetry: the button and its menu of books, the choice kept
    // in jiaming.ini, the run, and the source of the current name on the
    // page "五格" and in the details memo.
    void buildPoetryButton();
    void fillPoetryMenu();
    QStringList chosenPoetryBooks(const QList<generate::PoetryBook>& books);
    void choosePoetryBooks(const QStringList& codes);
    void runPoetry();
    QString poemSourceHtml();
    void showPoemSourceInMemo();

    AppPaths paths_;
    bool shown_ = false;
    bool runActive_ = false;
    bool closePending_ = false;   // the window was closed during a run
    list::SelectedNamesFile selectedNames_;
    std::unique_ptr<analysis::Calendar> calendar_;   // loaded when the dialog first opens
    QPointer<BirthDialog> birthDialog_;
    analysis::ElementSet chosenElements_;
    analysis::StrokeTable namingStrokes_{adoConnData};
    std::optional<analysis::WuGeTables> wugeTables_;   // read at the first analysis
    std::unique_ptr<analysis::BadSounds> badSounds_;     // read at the first score shown
    bool analysisStale_ = true;
    bool analysisQueued_ = false;
    std::optional<QStringList> poetryChoice_;   // read from jiaming.ini at first use
};

} // namespace app
