// Handlers of the name list: search, sort, the marked-only filter, details,
// marking and the selected-names file, stepping.
#include "tfname.h"

#include "db/query.h"
#include "list/details.h"
#include "list/marking.h"
#include "list/plainmemo.h"
#include "list/search.h"
#include "list/stepping.h"
#include "messagebox.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace app {

class TFName::ListView : public list::MarkingView {
public:
    explicit ListView(TFName& w) : w_(w) {}

    QString surnameText() const override { return w_.suiEdit1->text(); }

    void setBox(Box box, const QString& text) override
    {
        QLineEdit* const boxes[] = {w_.Edit1, w_.Edit2, w_.Edit3, w_.Edit5, w_.Edit6, w_.Edit7};
        boxes[box]->setText(text);
    }

    void clearRemarks() override { w_.suiMemo1->clear(); }
    void addRemark(const QString& line) override { w_.suiMemo1->appendPlainText(line); }

    QString selectedNames() const override { return w_.Memo2->toPlainText(); }

    // At the end, without moving the user's cursor or losing the undo steps.
    void appendToSelectedNames(const QString& text) override { w_.Memo2->appendText(text); }

    void pointSearchPanesAt(const QString& name, const QString& fullName) override
    {
        w_.pointSearchPanesAt(name, fullName);
    }

private:
    TFName& w_;
};

// A file that cannot be read is reported and start-up goes on; the file is
// kept, and moved aside before the list is first written.
void TFName::loadSelectedNames()
{
    selectedNames_.setPath(paths_.selectedNamesFile());
    try {
        if (const auto text = selectedNames_.load())
            Memo2->setPlainText(*text);
    } catch (const std::exception& e) {
        showError(QString::fromUtf8(e.what()));
    }
}

// What the user typed into the list since the last double click is not lost
// when the window closes. An unedited list is not written at all.
bool TFName::saveSelectedNames()
{
    const QString text = Memo2->toPlainText();
    if (selectedNames_.path().isEmpty() || selectedNames_.holds(text))
        return true;
    try {
        selectedNames_.save(text);
        return true;
    } catch (const std::exception& e) {
        const QString question = QString::fromUtf8(e.what())
            + QStringLiteral("\n\n要先留在程序里吗？\n"
                             "选“是”：程序不关闭，名单还在“已选择”页上，可以腾出磁盘空间后再关闭，或把名单复制到别处保存。\n"
                             "选“否”：关闭程序，这次对名单的改动不再保存。");
        return MessageBox::question(this, question, QStringLiteral("已选择名单没有保存")) == MessageBox::Answer::No;
    }
}

// During a run these do nothing: the run reopens the list at its end.
void TFName::suiButton2Click()
{
    if (runActive_)
        return;
    suiButton2->setEnabled(false);
    guarded([this] {
        try {
            list::openList(*ADOQuery2, list::searchStatement(Edit4->text()));
        } catch (...) {
            suiButton2->setEnabled(true);
            throw;
        }
        suiButton2->setEnabled(true);
    });
}

namespace {
void sortList(TFName& w, list::SortItem item)
{
    if (w.isRunning())
        return;
    w.guarded([&] { list::openList(*w.ADOQuery2, list::sortStatement(item, w.Edit4->text())); });
}
}

void TFName::N1Click() { sortList(*this, list::SortItem::Name); }
void TFName::N2Click() { sortList(*this, list::SortItem::Pinyin); }
void TFName::N3Click() { sortList(*this, list::SortItem::PlainPinyin); }
void TFName::N4Click() { sortList(*this, list::SortItem::Elements); }
void TFName::N5Click() { sortList(*this, list::SortItem::Strokes); }
void TFName::N6Click() { sortList(*this, list::SortItem::Unlucky); }
void TFName::N8Click() { sortList(*this, list::SortItem::Score); }

// During a run the list cursor holds the surname look-up: the run applies
// the box to the list when it reopens it.
void TFName::CheckBox1Click()
{
    if (runActive_)
        return;
    guarded([this] { list::setMarkedOnly(*ADOQuery2, CheckBox1->isChecked()); });
}

void TFName::suiDBGrid1CellClick(int)
{
    if (!hasCurrentRow())
        return;
    ListView view(*this);
    list::showDetails(*ADOQuery2, *ADOQuery3, profile, view);
    showPoemSourceInMemo();
}

void TFName::suiDBGrid1DblClick()
{
    if (!hasCurrentRow())
        return;
    guarded([this] {
        ListView view(*this);
        list::toggleMark(*ADOQuery2, *ADOQuery3, profile, selectedNames_, view);
        showPoemSourceInMemo();
    });
}

void TFName::suiButton7Click()
{
    if (!hasCurrentRow())
        return;
    guarded([this] { list::nextCharacter(*ADOQuery2); });
}

void TFName::suiButton9Click()
{
    if (!hasCurrentRow())
        return;
    guarded([this] { list::previousCharacter(*ADOQuery2); });
}

void TFName::suiButton10Click()
{
    if (!hasCurrentRow())
        return;
    guarded([this] {
        list::nextSound(*ADOQuery2, *ADOQuery4);
    });
}

} // namespace app
