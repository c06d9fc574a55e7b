// Handlers of names from poetry: the button "诗词取名" and its menu of
// books, the choice kept in jiaming.ini, the run, and the source of the
// current name in the details memo and on the page "五格".
#include "tfname.h"

#include "db/query.h"
#include "generate/poetry.h"
#include "list/namelistmodel.h"
#include "messagebox.h"
#include "poemsection.h"
#include "runprogress.h"
#include "spinedit.h"
#include "text/characters.h"
#include "usersettings.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTabWidget>
#include <QTextCursor>
#include <QTimer>
#include <QToolButton>

namespace app {

namespace {

// jiaming.ini: [poetry] books=shijing,chuci,...
const QString poetrySettings = QStringLiteral("poetry");
const QString poetryBooksKey = QStringLiteral("books");

using WindowPoetryView = ProgressOnWindow<generate::PoetryView>;

// A menu in which several books are ticked one after another: a click (or
// Enter) on a book ticks or unticks it and leaves the menu open.
class BookMenu : public QMenu {
public:
    using QMenu::QMenu;

protected:
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        QAction* a = actionAt(e->position().toPoint());
        if (e->button() == Qt::LeftButton && a && a->isCheckable() && a->isEnabled()) {
            a->trigger();
            return;
        }
        QMenu::mouseReleaseEvent(e);
    }
    void keyPressEvent(QKeyEvent* e) override
    {
        QAction* a = activeAction();
        const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space;
        if (enter && a && a->isCheckable() && a->isEnabled()) {
            a->trigger();
            return;
        }
        QMenu::keyPressEvent(e);
    }
};

QStringList presetOf(const QList<generate::PoetryBook>& books)
{
    QStringList codes;
    for (const generate::PoetryBook& b : books) {
        if (b.preset)
            codes << b.code;
    }
    return codes;
}

} // namespace

void TFName::buildPoetryButton()
{
    auto* corner = new QWidget(suiPageControl1);
    corner->setObjectName(QStringLiteral("runCorner"));
    auto* row = new QHBoxLayout(corner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    runProgress->setParent(corner);
    row->addWidget(runProgress);
    runProgress->hide();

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

    connect(poetryButton, &QToolButton::clicked, this, &TFName::poetryButtonClick);
    connect(poetryMenu, &QMenu::aboutToShow, this, [this] { guarded([this] { fillPoetryMenu(); }); });
}

// Made anew each time it opens: the books of the data file, the chosen
// ones ticked.
void TFName::fillPoetryMenu()
{
    poetryMenu->clear();
    const auto note = [this](const QString& text) { poetryMenu->addAction(text)->setEnabled(false); };
    QList<generate::PoetryBook> books;
    try {
        books = generate::poetryBooks(adoConnData);
    } catch (const std::exception& e) {
        note(QStringLiteral("诗词集读不出来：%1").arg(QString::fromUtf8(e.what()).left(200)));
        return;
    }
    if (books.isEmpty()) {
        note(QStringLiteral("数据文件里没有诗词"));
        return;
    }
    note(QStringLiteral("从这几部诗词集的诗句里取名："));
    const QStringList chosen = chosenPoetryBooks(books);
    QList<QAction*> items;
    for (const generate::PoetryBook& b : books) {
        QAction* a = poetryMenu->addAction(b.name);
        a->setObjectName(QStringLiteral("poetryBook_") + b.code);
        a->setData(b.code);
        a->setCheckable(true);
        a->setChecked(chosen.contains(b.code));
        items << a;
    }
    // The choice is what the items show, in the books' order.
    for (QAction* a : items) {
        connect(a, &QAction::toggled, this, [this, items] {
            QStringList codes;
            for (const QAction* item : items) {
                if (item->isChecked())
                    codes << item->data().toString();
            }
            choosePoetryBooks(codes);
        });
    }
    poetryMenu->addSeparator();
    QStringList presetNames;
    for (const generate::PoetryBook& b : books) {
        if (b.preset)
            presetNames << b.name;
    }
    QAction* preset = poetryMenu->addAction(QStringLiteral("恢复默认：%1").arg(presetNames.join(QStringLiteral("、"))));
    preset->setObjectName(QStringLiteral("poetryPreset"));
    const QStringList presetCodes = presetOf(books);
    connect(preset, &QAction::triggered, this, [this, items, presetCodes] {
        for (QAction* a : items) {
            const QSignalBlocker quiet(a);
            a->setChecked(presetCodes.contains(a->data().toString()));
        }
        choosePoetryBooks(presetCodes);
    });
}

// The choice of this session; at first the one kept in jiaming.ini, or the
// preset books. Only books of the data file count.
QStringList TFName::chosenPoetryBooks(const QList<generate::PoetryBook>& books)
{
    if (!poetryChoice_) {
        QString stored;
        try {
            stored = UserSettings(paths_.settingsFile()).read(poetrySettings).value(poetryBooksKey);
        } catch (const SettingsError& e) {
            // After the menu or the run that asked has gone on.
            QTimer::singleShot(0, this, [this, message = e.message()] {
                showError(message + QStringLiteral("\n这次先从默认的诗词集里取名。"));
            });
        }
        poetryChoice_ = generate::booksFromSetting(stored, books);
    }
    QStringList chosen;
    for (const generate::PoetryBook& b : books) {
        if (poetryChoice_->contains(b.code))
            chosen << b.code;
    }
    return chosen;
}

// Kept for the session, and in jiaming.ini for the next one. No book at all
// is kept as nothing: the next start offers the preset books again.
void TFName::choosePoetryBooks(const QStringList& codes)
{
    poetryChoice_ = codes;
    try {
        UserSettings(paths_.settingsFile()).write(poetrySettings, {{poetryBooksKey, generate::settingFromBooks(codes)}});
    } catch (const SettingsError& e) {
        QTimer::singleShot(0, this, [this, message = e.message()] {
            showError(QStringLiteral("诗词集的选择这次照用，但没能记下来，下次启动时还是原来的选择。\n") + message);
        });
    }
}

void TFName::poetryButtonClick()
{
    guarded([this] { runPoetry(); });
}

// Like the other runs: the question, the surname and its profile, every
// exclusion box; the tone boxes do not count. The books come first: without
// one there is nothing to ask about.
void TFName::runPoetry()
{
    if (runActive_ || !databaseUsable())
        return;
    const QList<generate::PoetryBook> books = generate::poetryBooks(adoConnData);
    if (books.isEmpty()) {
        MessageBox::information(this, generate::noPoemsMessage(adoConnData.path()));
        return;
    }
    const QStringList chosen = chosenPoetryBooks(books);
    if (chosen.isEmpty()) {
        MessageBox::information(this, generate::noBookMessage());
        return;
    }

    setRunning(true);
    WindowPoetryView view(*this);
    generate::PoetryRun run(adoConnData, view);
    try {
        if (!BeginRun(generate::LookUpVariant::TonePattern)) {
            setRunning(false);
            return;
        }
        generate::PoetryRequest request;
        request.books = chosen;
        request.characters = suiSpinEdit1->value();
        request.filter = exclusionClause();
        // The score reads the surname the profile found; one the dictionary
        // lacks counts with what is known of it.
        request.surname = profile.Word.isEmpty() ? text::trimBlanks(suiEdit1->text()) : profile.Word;
        request.surnamePinyin = profile.PY;
        request.sex = sexOfTheBoxes();
        request.unluckyLeftOut = CheckBox2->isChecked();
        runProgress->show();
        run.run(request);
        view.show();
    } catch (...) {
        view.show();
        run.recover();
        try {
            finishRun();
        } catch (...) {
            // The error that ended the run is the one to show.
        }
        throw;
    }
    finishRun();
}

// The line, title and author of the current name, after its five grids.
QString TFName::poemSourceHtml()
{
    try {
        if (!ADOQuery2->hasField(QStringLiteral("PoemLine")))
            return QString();
        const QVariant line = ADOQuery2->value(QStringLiteral("PoemLine"));
        if (line.isNull())
            return QString();
        const generate::PoemSource source = generate::poemSource(adoConnData, line.toLongLong());
        if (!source.found)
            return QString();
        const QString name = ADOQuery2->text(QStringLiteral("Name"));
        const int rows = adoConnData
                             .scalar(QStringLiteral("select count(*) from tName where Name=? and PoemLine is not null"),
                                     {name})
                             .toInt();
        return poemSectionHtml(source, name, qMax(0, rows - 1));
    } catch (const std::exception& e) {
        return QStringLiteral("<p>出处读不出来：%1</p>").arg(QString::fromUtf8(e.what()).toHtmlEscaped());
    }
}

// The details of a name from poetry begin with its line: the first thing a
// parent reads about it. Silent on failure, as the details are.
void TFName::showPoemSourceInMemo()
{
    try {
        if (!hasCurrentRow() || !ADOQuery2->hasField(QStringLiteral("PoemLine")))
            return;
        const QVariant line = ADOQuery2->value(QStringLiteral("PoemLine"));
        if (line.isNull())
            return;
        const generate::PoemSource source = generate::poemSource(adoConnData, line.toLongLong());
        if (!source.found)
            return;
        QTextCursor start(suiMemo1->document());
        start.insertText(poemSourceLine(source) + QLatin1Char('\n'));
    } catch (...) {
        // The memo keeps the remarks.
    }
}

} // namespace app
