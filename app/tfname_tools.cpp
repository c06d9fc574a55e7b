// Handlers of the dictionary import tools on the page "测试".
#include "tfname.h"

#include "messagebox.h"
#include "tools/importer.h"
#include "waitcursor.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>

namespace app {

namespace {

// The page as an import sees it.
class ToolsPage : public tools::ImportView {
public:
    explicit ToolsPage(TFName& w) : w_(w) {}

    // Read block by block: toPlainText() would turn non-breaking spaces
    // into blanks, and a pasted line would not come back as it was.
    QStringList lines() override
    {
        QStringList out;
        const QTextDocument* doc = w_.Memo1->document();
        out.reserve(doc->blockCount());
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
            out << b.text();
        return out;
    }
    QString bfText() override { return w_.Edit8->text(); }
    QString wuXingText() override { return w_.Edit9->text(); }
    void reportSkipped(const QString& message) override
    {
        // The box waits for the user, who gets the ordinary cursor meanwhile.
        QApplication::restoreOverrideCursor();
        MessageBox::information(&w_, message);
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    void setLines(const QStringList& lines) override { w_.Memo1->setPlainText(lines.join(QLatin1Char('\n'))); }

private:
    TFName& w_;
};

// Not during a run: the rows would join the run's transaction while their
// lines leave the memo.
void importMemo(TFName& w, tools::Target target)
{
    if (w.isRunning())
        return;
    w.guarded([&] {
        WaitCursor busy;
        ToolsPage page(w);
        tools::importLines(w.adoConnData, target, page);
    });
}

} // namespace

void TFName::Button2Click() { importMemo(*this, tools::Target::TnewWord); }
void TFName::Button3Click() { importMemo(*this, tools::Target::TWordDesc); }
void TFName::Button4Click() { importMemo(*this, tools::Target::TWordDesc2); }
void TFName::Button5Click() { importMemo(*this, tools::Target::TWordDesc3); }
void TFName::Button6Click() { importMemo(*this, tools::Target::TwordDiao); }

} // namespace app
