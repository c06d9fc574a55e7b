#include "selectednames.h"

#include "list/marking.h"
#include "list/plainmemo.h"
#include "messagebox.h"
#include "namelist.h"
#include "webcommands.h"

namespace app {

namespace {

// What marking needs of the window: the details where the window shows
// them, the list on the page "已选择", and the search panes.
class MarkingOnWindow : public list::MarkingView {
public:
    MarkingOnWindow(list::DetailsView& details, list::PlainMemo& memo, WebCommands& web)
        : details_(details), memo_(memo), web_(web)
    {
    }

    QString surnameText() const override { return details_.surnameText(); }
    void setBox(Box box, const QString& text) override { details_.setBox(box, text); }
    void clearRemarks() override { details_.clearRemarks(); }
    void addRemark(const QString& line) override { details_.addRemark(line); }

    QString selectedNames() const override { return memo_.toPlainText(); }
    // At the end, without moving the user's cursor or losing the undo steps.
    void appendToSelectedNames(const QString& text) override { memo_.appendText(text); }
    void pointSearchPanesAt(const QString& name, const QString& fullName) override
    {
        web_.pointSearchPanesAt(name, fullName);
    }

private:
    list::DetailsView& details_;
    list::PlainMemo& memo_;
    WebCommands& web_;
};

} // namespace

SelectedNames::SelectedNames(const QString& file, list::PlainMemo& memo, NameList& names, WebCommands& web,
                             QWidget* boxParent)
    : path_(file), memo_(memo), names_(names), web_(web), boxParent_(boxParent)
{
}

// Until the list was loaded it is never written: a create sequence that
// failed before has nothing to lose.
bool SelectedNames::load(const QString& startFrom)
{
    file_.setPath(path_);
    try {
        if (const auto text = file_.load()) {
            memo_.setPlainText(*text);
            return false;
        }
        if (startFrom.isEmpty())
            return false;
        // Read only: the list is written to the user's own file, the first
        // time it is written.
        list::SelectedNamesFile beside;
        beside.setPath(startFrom);
        if (const auto text = beside.load()) {
            memo_.setPlainText(*text);
            return true;
        }
    } catch (const std::exception& e) {
        MessageBox::critical(boxParent_, QString::fromUtf8(e.what()));
    }
    return false;
}

// What the user typed into the list since the last double click is not lost
// when the window closes. An unedited list is not written at all.
bool SelectedNames::saveOnClose()
{
    const QString text = memo_.toPlainText();
    if (file_.path().isEmpty() || file_.holds(text))
        return true;
    try {
        file_.save(text);
        return true;
    } catch (const std::exception& e) {
        const QString question = QString::fromUtf8(e.what())
            + QStringLiteral("\n\n要先留在程序里吗？\n"
                             "选“是”：程序不关闭，名单还在“已选择”页上，可以腾出磁盘空间后再关闭，或把名单复制到别处保存。\n"
                             "选“否”：关闭程序，这次对名单的改动不再保存。");
        return MessageBox::question(boxParent_, question, QStringLiteral("已选择名单没有保存")) == MessageBox::Answer::No;
    }
}

void SelectedNames::toggleMark(list::DetailsView& details)
{
    MarkingOnWindow view(details, memo_, web_);
    list::toggleMark(names_.cursor(), names_.remarks(), names_.surname(), file_, view);
}

} // namespace app
