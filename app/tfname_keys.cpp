// The window by keyboard and to a screen reader: the Tab round, the keys
// that the skinned buttons and the row of exclusion boxes take, and the
// names of the controls that have no caption of their own.
#include "tfname.h"

#include "keyboardflow.h"
#include "list/namegrid.h"
#include "list/plainmemo.h"
#include "spinedit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

namespace app {

// One Tab round follows the window from its top left: the run's inputs and
// buttons, the search, the remarks, the row of exclusion boxes (one stop;
// the arrow keys move along it), 一字固定 and the birth preference's
// 清除 under it, the buttons under them, the page tabs,
// "诗词取名" beside them and the page shown. The read-only boxes of the
// details are no stops: a click still selects their text, and the
// accessibility tree reads them by their names.
void TFName::setFocusOrder()
{
    for (QLineEdit* shown : {Edit1, Edit2, Edit3, Edit5, Edit6, Edit7})
        shown->setFocusPolicy(Qt::ClickFocus);
    // The tabs are the stop; the page control, whose focus goes on to them,
    // would be a second one.
    suiPageControl1->setFocusProxy(nullptr);
    suiPageControl1->setFocusPolicy(Qt::NoFocus);
    suiPageControl1->tabBar()->setFocusPolicy(Qt::TabFocus);
    const QList<QWidget*> boxes{CheckBox2, CheckBox3, CheckBox4, CheckBox5, CheckBox6,
                                CheckBox7, CheckBox8, CheckBox9, CheckBox10, CheckBox11};
    const QList<QWidget*> order = QList<QWidget*>{suiEdit1,   suiSpinEdit1, suiComboBox1, suiComboBox2, suiButton1,
                                                  suiButton4, suiButton3,   Edit4,        suiButton2,   CheckBox1,
                                                  suiMemo1}
        + boxes
        + QList<QWidget*>{fixedEdit, fixedPlaceBox, birthClearButton, suiButton5, suiButton6, suiButton8, suiButton7, suiButton9, suiButton10,
                          suiPageControl1->tabBar(), poetryButton, suiDBGrid1};
    for (int i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order[i], order[i + 1]);

    keys_ = new KeyboardFlow(this);
    keys_->addRow(boxes, suiMemo1, fixedEdit);
    for (QAbstractButton* b : findChildren<QAbstractButton*>())
        if (qobject_cast<QPushButton*>(b) || qobject_cast<QToolButton*>(b))
            keys_->addButton(b);
}

// The name a screen reader says for each control without a caption of its
// own: its label's text.
void TFName::setAccessibleNames()
{
    const std::pair<QWidget*, QString> names[] = {
        {suiEdit1, QStringLiteral("输入你姓")},     {suiSpinEdit1, QStringLiteral("选择字数")},
        {suiComboBox1, QStringLiteral("第一字音调")}, {suiComboBox2, QStringLiteral("第二字音调")},
        {Edit1, QStringLiteral("姓名")},            {Edit2, QStringLiteral("拼音")},
        {Edit3, QStringLiteral("音调")},            {Edit4, QStringLiteral("查询的字或者拼音")},
        {Edit5, QStringLiteral("五行")},            {Edit6, QStringLiteral("笔画")},
        {Edit7, QStringLiteral("不雅")},            {suiMemo1, QStringLiteral("字的解释")},
        {suiDBGrid1, QStringLiteral("名子")},       {listStatus, QStringLiteral("名单")},
        {Memo1, QStringLiteral("导入的行")},        {Edit8, QStringLiteral("Edit8")},
        {Edit9, QStringLiteral("Edit9")},           {Memo2, QStringLiteral("已选择的名字")},
        {suiPageControl1, QStringLiteral("页")},
    };
    for (const auto& [widget, name] : names)
        widget->setAccessibleName(name);
}

} // namespace app
