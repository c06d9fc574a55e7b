#include "birthchoice.h"

#include "analysis/calendar.h"
#include "birthdialog.h"
#include "waitcursor.h"

#include <QStringList>

namespace app {

BirthChoice::BirthChoice(const QString& settingsFile, QWidget* window) : settingsFile_(settingsFile), window_(window)
{
}

// The dialog, a child of the window, goes before the calendar it uses.
BirthChoice::~BirthChoice() { delete dialog_; }

void BirthChoice::openDialog()
{
    if (dialog_) {
        dialog_->raise();
        dialog_->activateWindow();
        return;
    }
    if (!calendar_) {
        WaitCursor busy;
        calendar_ = std::make_unique<analysis::Calendar>();
    }
    auto* d = new BirthDialog(*calendar_, settingsFile_, chosen_, window_);
    d->setAttribute(Qt::WA_DeleteOnClose);
    connect(d, &BirthDialog::elementsChosen, this, &BirthChoice::elementsChosen);
    dialog_ = d;
    d->open();
}

QString BirthChoice::choose(analysis::ElementSet chosen, std::array<bool, analysis::elementCount>& ticked,
                            const std::array<QString, analysis::elementCount>& captions)
{
    QStringList nowTicked, nowUnticked;
    for (analysis::Element e : analysis::allElements) {
        const bool exclude = !chosen.contains(e);
        if (ticked[size_t(e)] == exclude)
            continue;
        ticked[size_t(e)] = exclude;
        (exclude ? nowTicked : nowUnticked) << QStringLiteral("“%1”").arg(captions[size_t(e)]);
    }
    chosen_ = chosen;

    QString text = QStringLiteral("按生辰分字所选，下次生成只留五行为%1的字。\n").arg(chosen.text());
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
