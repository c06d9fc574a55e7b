/*
 * Holds the element preference chosen in the birth-time dialog and keeps it in the [birth] section
 * of the settings file. Listeners learn of it through preferenceChanged whenever it is restored or
 * set. openDialog builds the calendar lazily, keeps one dialog at a time and routes that dialog's
 * signals back into setPreference and elementsChosen. A failed read or write of the settings is
 * shown later in a message box. choose maps a chosen set onto the exclusion boxes and describes
 * what changed.
 */
#include "birthchoice.h"

#include "analysis/calendar.h"
#include "birthdialog.h"
#include "messagebox.h"
#include "usersettings.h"
#include "waitcursor.h"

#include <QStringList>

namespace app {

namespace {
// Beside the birth time the dialog keeps there.
const QString birthSection = QStringLiteral("birth");
const QString preferKey = QStringLiteral("prefer");
const QString avoidKey = QStringLiteral("avoid");
const QString strictKey = QStringLiteral("strict");
}

BirthChoice::BirthChoice(const QString& settingsFile, QWidget* window) : settingsFile_(settingsFile), window_(window)
{
}

// The dialog, a child of the window, goes before the calendar it uses.
BirthChoice::~BirthChoice() { delete dialog_; }

void BirthChoice::openDialog()
{
    // dialog_ is a QPointer, and the dialog deletes itself on close, so a closed dialog leaves it
    // null and is built anew; an open one is only brought forward.
    if (dialog_) {
        dialog_->raise();
        dialog_->activateWindow();
        return;
    }
    // The calendar is built once under a wait cursor and then reused by later dialogs.
    if (!calendar_) {
        WaitCursor busy;
        calendar_ = std::make_unique<analysis::Calendar>();
    }
    auto* d = new BirthDialog(*calendar_, settingsFile_, preference_.preferred, window_);
    d->setAttribute(Qt::WA_DeleteOnClose);
    // An empty preference leaves the dialog's own defaults in place.
    if (!preference_.isEmpty())
        d->setPreference(preference_);
    connect(d, &BirthDialog::preferenceChosen, this, &BirthChoice::setPreference);
    connect(d, &BirthDialog::elementsChosen, this, &BirthChoice::elementsChosen);
    dialog_ = d;
    d->open();
}

void BirthChoice::restore()
{
    QMap<QString, QString> v;
    try {
        v = UserSettings(settingsFile_).read(birthSection);
    } catch (const SettingsError& e) {
        MessageBox::criticalLater(this, window_,
                                  QStringLiteral("上次按生辰选的五行读不出来，这次先不按生辰选字。\n") + e.message());
        return;
    }
    analysis::ElementPreference p;
    p.preferred = analysis::ElementSet::fromText(v.value(preferKey));
    // 忌 is never one of the preferred, also in a file edited by hand.
    p.avoided = analysis::ElementSet::fromText(v.value(avoidKey)) & p.preferred.complement();
    // strict needs a non-empty preferred set and the text "1" after trimming, so " 1 " counts but
    // "yes" or "0" does not.
    p.strict = !p.preferred.isEmpty() && v.value(strictKey).trimmed() == QLatin1String("1");
    preference_ = p;
    emit preferenceChanged(preference_);
}

void BirthChoice::setPreference(const analysis::ElementPreference& preference)
{
    // The preference is held before the write, so even a failed write leaves it in use for this
    // session. The message then differs for a cleared choice and a new one.
    preference_ = preference;
    try {
        UserSettings(settingsFile_)
            .write(birthSection, {{preferKey, preference.preferred.text()},
                                  {avoidKey, preference.avoided.text()},
                                  {strictKey, preference.strict ? QStringLiteral("1") : QStringLiteral("0")}});
    } catch (const SettingsError& e) {
        MessageBox::criticalLater(
            this, window_,
            preference.isEmpty()
                ? QStringLiteral("按生辰选的五行这次清除了，但没能记下来，下次启动时还会按原来的选。\n") + e.message()
                : QStringLiteral("按生辰选的五行这次照用，但没能记下来，下次启动时要重新选。\n") + e.message());
    }
    emit preferenceChanged(preference_);
}

QString BirthChoice::lineText(const analysis::ElementPreference& preference)
{
    return preference.isEmpty() ? QString() : QStringLiteral("按生辰：%1").arg(preference.text());
}

QString BirthChoice::choose(analysis::ElementSet chosen, std::array<bool, analysis::elementCount>& ticked,
                            const std::array<QString, analysis::elementCount>& captions)
{
    QStringList nowTicked, nowUnticked;
    // A box is ticked exactly when its element is not chosen, and only boxes whose state flips are
    // recorded. With 水 and 木 chosen and all boxes unticked, the other three get ticked and listed
    // under 勾上了.
    for (analysis::Element e : analysis::allElements) {
        const bool exclude = !chosen.contains(e);
        if (ticked[size_t(e)] == exclude)
            continue;
        ticked[size_t(e)] = exclude;
        (exclude ? nowTicked : nowUnticked) << QStringLiteral("“%1”").arg(captions[size_t(e)]);
    }

    QString text = QStringLiteral("按生辰分字所选，下次生成只留五行为%1的字。\n").arg(chosen.text());
    // When no box flipped, the text says that nothing changed, instead of leaving both lists
    // empty.
    if (nowTicked.isEmpty() && nowUnticked.isEmpty()) {
        text += QStringLiteral("五行的勾选本来就是这样，没有改动。");
    } else {
        if (!nowTicked.isEmpty())
            text += QStringLiteral("勾上了：%1。\n").arg(nowTicked.join(QStringLiteral("、")));
        if (!nowUnticked.isEmpty())
            text += QStringLiteral("取消了：%1。\n").arg(nowUnticked.join(QStringLiteral("、")));
        text += QStringLiteral("其他选项没有动。按“生成名子”或“任意组合”重新生成后生效。");
    }
    return text;
}

} // namespace app
