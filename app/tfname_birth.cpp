// Handlers of 生辰分字: the dialog and the element boxes it sets.
#include "tfname.h"

#include "analysis/calendar.h"
#include "birthdialog.h"
#include "messagebox.h"
#include "waitcursor.h"

#include <QCheckBox>

namespace app {

// Opens at most one dialog: while one is open, a second call only raises and activates it.
void TFName::openBirthDialog()
{
    guarded([this] {
        if (birthDialog_) {
            birthDialog_->raise();
            birthDialog_->activateWindow();
            return;
        }
        // The calendar is built on the first open only, under a wait cursor, and kept for later
        // opens.
        if (!calendar_) {
            WaitCursor busy;
            calendar_ = std::make_unique<analysis::Calendar>();
        }
        // The dialog starts from the elements already chosen in this session.
        auto* d = new BirthDialog(*calendar_, paths_.settingsFile(), chosenElements_, this);
        d->setAttribute(Qt::WA_DeleteOnClose);
        connect(d, &BirthDialog::elementsChosen, this, &TFName::applyChosenElements);
        birthDialog_ = d;
        d->open();
    });
}

void TFName::applyChosenElements(analysis::ElementSet chosen)
{
    // The five 去X boxes, indexed by int(e), so allElements must list the elements in the same
    // order as these boxes.
    QCheckBox* const boxes[analysis::elementCount] = {CheckBox6, CheckBox7, CheckBox8, CheckBox9, CheckBox10};
    QStringList ticked, unticked;
    for (analysis::Element e : analysis::allElements) {
        QCheckBox* box = boxes[int(e)];
        const bool exclude = !chosen.contains(e);
        // A box already in the wanted state is skipped, so only real changes are reported. For
        // example, with 水 and 木 chosen, the other three boxes end up ticked.
        if (box->isChecked() == exclude)
            continue;
        box->setChecked(exclude);
        (exclude ? ticked : unticked) << QStringLiteral("“%1”").arg(box->text());
    }
    chosenElements_ = chosen;
    // Emitted before the message box, so the page 五格 already shows the new choice while the user
    // reads it.
    emit chosenElementsChanged(chosen);

    QString text = QStringLiteral("按生辰分字所选，下次生成只留五行为%1的字。\n").arg(chosen.text());
    if (ticked.isEmpty() && unticked.isEmpty()) {
        text += QStringLiteral("五行的勾选本来就是这样，没有改动。");
    } else {
        if (!ticked.isEmpty())
            text += QStringLiteral("勾上了：%1。\n").arg(ticked.join(QStringLiteral("、")));
        if (!unticked.isEmpty())
            text += QStringLiteral("取消了：%1。\n").arg(unticked.join(QStringLiteral("、")));
        text += QStringLiteral("其他选项没有动。按“生成名子”或“任意组合”重新生成后生效。");
    }
    MessageBox::information(this, text);
}

} // namespace app
