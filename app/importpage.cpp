#include "importpage.h"

#include "messagebox.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>

namespace app {

ImportPage::ImportPage(QPlainTextEdit& lines, QLineEdit& bf, QLineEdit& wuXing, QWidget* boxParent)
    : lines_(lines), bf_(bf), wuXing_(wuXing), boxParent_(boxParent)
{
}

// Read block by block: toPlainText() would turn non-breaking spaces into
// blanks, and a pasted line would not come back as it was.
QStringList ImportPage::lines()
{
    QStringList out;
    const QTextDocument* doc = lines_.document();
    out.reserve(doc->blockCount());
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        out << b.text();
    return out;
}

QString ImportPage::bfText() { return bf_.text(); }

QString ImportPage::wuXingText() { return wuXing_.text(); }

void ImportPage::reportSkipped(const QString& message)
{
    // The box waits for the user, who gets the ordinary cursor meanwhile.
    QApplication::restoreOverrideCursor();
    MessageBox::information(boxParent_, message);
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void ImportPage::setLines(const QStringList& lines) { lines_.setPlainText(lines.join(QLatin1Char('\n'))); }

} // namespace app
