/*
 * Keeps the poetry books that runs take names from, and shows that choice as checkable menu items.
 * fillMenu rebuilds the menu from generate::poetryBooks each time and ticks what chosen() returns.
 * Toggling a book or the preset action hands the full ticked set to choose(), which sets choice_
 * and writes it to the settings file. chosen() reads the file only while choice_ is still unset.
 * BookMenu lets a click or Enter toggle an item without closing the menu.
 */
#include "poetrybooks.h"

#include "generate/poetry.h"
#include "messagebox.h"
#include "usersettings.h"

#include <QAction>
#include <QKeyEvent>
#include <QMouseEvent>

namespace app {

namespace {

// jiaming.ini: [poetry] books=shijing,chuci,...
const QString poetrySettings = QStringLiteral("poetry");
const QString poetryBooksKey = QStringLiteral("books");

// These are exactly the codes the "恢复默认" action restores, in the books' order.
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

void BookMenu::mouseReleaseEvent(QMouseEvent* e)
{
    QAction* a = actionAt(e->position().toPoint());
    // Triggering here and returning skips QMenu's own release handling, which would close the
    // menu. Other buttons and disabled or plain actions get the default.
    if (e->button() == Qt::LeftButton && a && a->isCheckable() && a->isEnabled()) {
        a->trigger();
        return;
    }
    QMenu::mouseReleaseEvent(e);
}

void BookMenu::keyPressEvent(QKeyEvent* e)
{
    QAction* a = activeAction();
    // Return, Enter and Space toggle the highlighted book the same way.
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space;
    if (enter && a && a->isCheckable() && a->isEnabled()) {
        a->trigger();
        return;
    }
    QMenu::keyPressEvent(e);
}

PoetryBooks::PoetryBooks(db::Database& db, const QString& settingsFile, QMenu& menu, QWidget* boxParent)
    : db_(db), settingsFile_(settingsFile), menu_(menu), boxParent_(boxParent)
{
}

void PoetryBooks::fillMenu()
{
    menu_.clear();
    // Disabled items act as notes: they are shown but can never be triggered.
    const auto note = [this](const QString& text) { menu_.addAction(text)->setEnabled(false); };
    QList<generate::PoetryBook> books;
    try {
        books = generate::poetryBooks(db_);
    } catch (const std::exception& e) {
        // The error is cut to 200 characters so the item keeps a readable width, and the menu then
        // holds only this note.
        note(QStringLiteral("诗词集读不出来：%1").arg(QString::fromUtf8(e.what()).left(200)));
        return;
    }
    if (books.isEmpty()) {
        note(QStringLiteral("数据文件里没有诗词"));
        return;
    }
    note(QStringLiteral("从这几部诗词集的诗句里取名："));
    const QStringList chosenCodes = chosen(books);
    QList<QAction*> items;
    for (const generate::PoetryBook& b : books) {
        QAction* a = menu_.addAction(b.name);
        a->setObjectName(QStringLiteral("poetryBook_") + b.code);
        a->setData(b.code);
        a->setCheckable(true);
        a->setChecked(chosenCodes.contains(b.code));
        items << a;
    }
    // The choice is what the items show, in the books' order.
    for (QAction* a : items) {
        // Every toggle rebuilds the codes from all items, so the kept choice always matches the
        // ticks and follows the books' order.
        connect(a, &QAction::toggled, this, [this, items] {
            QStringList codes;
            for (const QAction* item : items) {
                if (item->isChecked())
                    codes << item->data().toString();
            }
            choose(codes);
        });
    }
    menu_.addSeparator();
    QStringList presetNames;
    for (const generate::PoetryBook& b : books) {
        if (b.preset)
            presetNames << b.name;
    }
    QAction* preset = menu_.addAction(QStringLiteral("恢复默认：%1").arg(presetNames.join(QStringLiteral("、"))));
    preset->setObjectName(QStringLiteral("poetryPreset"));
    const QStringList presetCodes = presetOf(books);
    connect(preset, &QAction::triggered, this, [this, items, presetCodes] {
        for (QAction* a : items) {
            // Without the blocker, each setChecked would fire the toggled handler and call
            // choose() with half-updated ticks. Here choose() runs once, with the preset codes.
            const QSignalBlocker quiet(a);
            a->setChecked(presetCodes.contains(a->data().toString()));
        }
        choose(presetCodes);
    });
}

QStringList PoetryBooks::chosen(const QList<generate::PoetryBook>& books)
{
    // A failed read leaves `stored` empty, and the message box comes later so the menu or run can
    // go on.
    if (!choice_) {
        QString stored;
        try {
            stored = UserSettings(settingsFile_).read(poetrySettings).value(poetryBooksKey);
        } catch (const SettingsError& e) {
            MessageBox::criticalLater(this, boxParent_,
                                      e.message() + QStringLiteral("\n这次先从默认的诗词集里取名。"));
        }
        choice_ = generate::booksFromSetting(stored, books);
    }
    QStringList codes;
    // Filtering through `books` drops codes no longer in the data file and puts the rest in the
    // books' order.
    for (const generate::PoetryBook& b : books) {
        if (choice_->contains(b.code))
            codes << b.code;
    }
    return codes;
}

void PoetryBooks::choose(const QStringList& codes)
{
    // The session's choice changes even when writing it fails.
    choice_ = codes;
    try {
        UserSettings(settingsFile_).write(poetrySettings, {{poetryBooksKey, generate::settingFromBooks(codes)}});
    } catch (const SettingsError& e) {
        MessageBox::criticalLater(this, boxParent_,
                                  QStringLiteral("诗词集的选择这次照用，但没能记下来，下次启动时还是原来的选择。\n")
                                      + e.message());
    }
}

} // namespace app
