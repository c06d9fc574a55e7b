// The handlers: each reads the controls, calls the class of its concern and
// writes the result back. Handlers that act on the current row do nothing
// while there is none; those that would scan the list or write into the
// data file do nothing during a run.
#include "tfname.h"

#include "birthchoice.h"
#include "db/query.h"
#include "db/schema.h"
#include "fixedchoice.h"
#include "importpage.h"
#include "list/namegrid.h"
#include "list/plainmemo.h"
#include "messagebox.h"
#include "nameanalysis.h"
#include "namelist.h"
#include "poetrybooks.h"
#include "selectednames.h"
#include "text/characters.h"
#include "tools/importer.h"
#include "waitcursor.h"
#include "webcommands.h"

#include <QAction>
#include <QLabel>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace app {

// ----------------------------------------------------- the window's own

void TFName::suiEdit1Exit() { suiEdit1->setText(text::trimBlanks(suiEdit1->text())); }

void TFName::Memo1DblClick() { Memo1->selectAll(); }

void TFName::Memo2DblClick() { Memo2->selectAll(); }

void TFName::ADOQuery2AfterScroll()
{
    guarded([this] {
        if (ADOQuery2->eof())
            suiDBGrid1->setDefaultDrawing(true);
        analysis_->rowChanged();
        showCurrentRow();
    });
}

// ----------------------------------------------------------------- runs

void TFName::suiButton1Click()
{
    guarded([this] { runs_->runTonePattern(currentChoice()); });
}

void TFName::suiButton4Click()
{
    guarded([this] { runs_->runAnyCombination(currentChoice()); });
}

void TFName::poetryButtonClick()
{
    guarded([this] { runs_->runPoems(currentChoice(), *poetryBooks_); });
}

void TFName::suiButton3Click() { runs_->requestStop(); }

// ------------------------------------------------------------ the list

// During a run these do nothing: the run reopens the list at its end. On
// tens of millions of names they take seconds: the window goes on painting,
// the line under the grid says what it does, and "中断" stops it
// (NameList).
void TFName::suiButton2Click()
{
    if (isRunning())
        return;
    guarded([this] { names_->search(Edit4->text()); });
}

namespace {
void sortList(TFName& w, NameList& names, list::SortItem item)
{
    if (w.isRunning())
        return;
    w.guarded([&] { names.sort(item, w.Edit4->text()); });
}
}

void TFName::N1Click() { sortList(*this, *names_, list::SortItem::Name); }
void TFName::N2Click() { sortList(*this, *names_, list::SortItem::Pinyin); }
void TFName::N3Click() { sortList(*this, *names_, list::SortItem::PlainPinyin); }
void TFName::N4Click() { sortList(*this, *names_, list::SortItem::Elements); }
void TFName::N5Click() { sortList(*this, *names_, list::SortItem::Strokes); }
void TFName::N6Click() { sortList(*this, *names_, list::SortItem::Unlucky); }
void TFName::N8Click() { sortList(*this, *names_, list::SortItem::Score); }

// During a run the list cursor holds the surname look-up: the run applies
// the box to the list when it reopens it.
void TFName::CheckBox1Click()
{
    if (isRunning())
        return;
    guarded([this] {
        names_->setMarkedOnly(CheckBox1->isChecked());
        showListStatus();
    });
}

void TFName::suiDBGrid1CellClick(int)
{
    if (!hasCurrentRow())
        return;
    names_->showDetails(*this);
    showPoemSourceInMemo();
}

void TFName::suiDBGrid1DblClick()
{
    if (!hasCurrentRow())
        return;
    guarded([this] {
        selected_->toggleMark(*this);
        showPoemSourceInMemo();
    });
}

void TFName::suiButton7Click()
{
    if (!hasCurrentRow())
        return;
    guarded([this] { names_->nextCharacter(); });
}

void TFName::suiButton9Click()
{
    if (!hasCurrentRow())
        return;
    guarded([this] { names_->previousCharacter(); });
}

void TFName::suiButton10Click()
{
    if (!hasCurrentRow())
        return;
    guarded([this] { names_->nextSound(); });
}

// ------------------------------------------------------------- the web

void TFName::WebBrowser1DocumentComplete()
{
    guarded([this] { web_->checkBanner([this](const QString& m) { showError(m); }); });
}

// The page "五格" answers offline; an analysis site, where the settings name
// one, opens beside it as before. Without one there is nothing to tell the
// user: the page is the answer.
void TFName::suiButton6Click()
{
    guarded([this] {
        if (web_->hasAnalysisSite() && hasCurrentRow())
            web_->openFiveGridPage(suiEdit1->text(), ADOQuery2->text(db::names::col::Name));
        analysis_->showPage();
    });
}

// With the analysis site's address, its page; without, our own dialog.
void TFName::suiButton8Click()
{
    guarded([this] {
        if (!web_->openBirthTimePage())
            openBirthDialog();
    });
}

void TFName::N7Click()
{
    guarded([this] {
        if (hasCurrentRow())
            web_->openDomainPage(ADOQuery2->text(db::names::col::PY1), QStringLiteral(".com"));
    });
}

void TFName::cn1Click()
{
    guarded([this] {
        if (hasCurrentRow())
            web_->openDomainPage(ADOQuery2->text(db::names::col::PY1), QStringLiteral(".cn"));
    });
}

void TFName::suiButton5Click()
{
    guarded([this] { web_->openPopularityPage(Edit1->text()); });
}

// -------------------------------------------------------------- 生辰分字

void TFName::openBirthDialog()
{
    guarded([this] { birth_->openDialog(); });
}

analysis::ElementSet TFName::chosenElements() const { return birth_->chosen(); }

void TFName::restoreChoices()
{
    fixed_->restore();
    birth_->restore();
    // A strict choice kept from last time leaves only its elements again,
    // as the line says; the boxes are not kept otherwise.
    const analysis::ElementPreference p = birth_->preference();
    if (p.strict) {
        QCheckBox* const boxes[analysis::elementCount] = {CheckBox6, CheckBox7, CheckBox8, CheckBox9, CheckBox10};
        for (analysis::Element e : analysis::allElements)
            boxes[int(e)]->setChecked(!p.preferred.contains(e));
    }
}

void TFName::showBirthPreference(const analysis::ElementPreference& preference)
{
    const QString line = BirthChoice::lineText(preference);
    // A long choice is cut to the line's width; the whole of it is in the
    // tooltip and in what a screen reader reads.
    birthLine->setText(birthLine->fontMetrics().elidedText(line, Qt::ElideRight, birthLine->width()));
    birthLine->setToolTip(line);
    birthLine->setAccessibleName(line);
    birthLine->setVisible(!preference.isEmpty());
    birthClearButton->setVisible(!preference.isEmpty());
    analysis_->setBirthPreference(preference);
}

void TFName::birthClearButtonClick()
{
    guarded([this] { birth_->clear(); });
}

void TFName::applyChosenElements(analysis::ElementSet chosen)
{
    QCheckBox* const boxes[analysis::elementCount] = {CheckBox6, CheckBox7, CheckBox8, CheckBox9, CheckBox10};
    std::array<bool, analysis::elementCount> ticked{};
    std::array<QString, analysis::elementCount> captions;
    for (int i = 0; i < analysis::elementCount; ++i) {
        ticked[size_t(i)] = boxes[i]->isChecked();
        captions[size_t(i)] = boxes[i]->text();
    }
    const QString message = birth_->choose(chosen, ticked, captions);
    for (int i = 0; i < analysis::elementCount; ++i)
        boxes[i]->setChecked(ticked[size_t(i)]);
    emit chosenElementsChanged(chosen);
    MessageBox::information(this, message);
}

// ---------------------------------------------------------- page "测试"

// Not during a run: the rows would join the run's transaction while their
// lines leave the memo.
void TFName::importLines(tools::Target target)
{
    if (isRunning())
        return;
    guarded([&] {
        WaitCursor busy;
        ImportPage page(*Memo1, *Edit8, *Edit9, this);
        tools::importLines(adoConnData, target, page);
    });
}

void TFName::Button2Click() { importLines(tools::Target::TnewWord); }
void TFName::Button3Click() { importLines(tools::Target::TWordDesc); }
void TFName::Button4Click() { importLines(tools::Target::TWordDesc2); }
void TFName::Button5Click() { importLines(tools::Target::TWordDesc3); }
void TFName::Button6Click() { importLines(tools::Target::TwordDiao); }

} // namespace app
