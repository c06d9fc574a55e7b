/*
 * Shows the program's boxes through QMessageBox with Chinese button texts, after text::shortened
 * has cut each text to longestMessage. In test mode the file-scoped state stands in for the boxes.
 * Each call is appended to `shown`, and a question takes its answer from the `answers` queue.
 * takeShown hands out that record and empties it. setTestMode clears both the queue and the
 * record, whichever way it switches.
 */
#include "messagebox.h"

#include "text/characters.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QQueue>
#include <QTimer>

namespace app {

namespace {
bool testMode = false;
QQueue<MessageBox::Answer> answers;
QList<MessageBox::Shown> shown;
}

QString applicationTitle() { return QStringLiteral("嘉名起名"); }

namespace {
// A box that fills the screen cannot be read or closed: whatever a message
// quotes, it stays this long at most.
constexpr int longestMessage = 2000;
QString limited(const QString& text) { return text::shortened(text, longestMessage); }
}

MessageBox::Answer MessageBox::question(QWidget* parent, const QString& fullText, const QString& caption)
{
    const QString text = limited(fullText);
    if (testMode) {
        shown.append({Kind::Question, text, caption});
        // With an empty queue a question gets Yes.
        return answers.isEmpty() ? Answer::Yes : answers.dequeue();
    }
    QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Yes | QMessageBox::No, parent);
    // The & marks a mnemonic, so Alt+Y and Alt+N press these buttons.
    box.button(QMessageBox::Yes)->setText(QStringLiteral("是(&Y)"));
    box.button(QMessageBox::No)->setText(QStringLiteral("否(&N)"));
    // Any result other than the Yes button counts as No.
    return box.exec() == QMessageBox::Yes ? Answer::Yes : Answer::No;
}

void MessageBox::information(QWidget* parent, const QString& fullText, const QString& caption)
{
    const QString text = limited(fullText);
    const QString title = caption.isEmpty() ? applicationTitle() : caption;
    if (testMode) {
        shown.append({Kind::Information, text, title});
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, parent);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
    box.exec();
}

void MessageBox::critical(QWidget* parent, const QString& fullText)
{
    const QString text = limited(fullText);
    if (testMode) {
        shown.append({Kind::Critical, text, applicationTitle()});
        return;
    }
    QMessageBox box(QMessageBox::Critical, applicationTitle(), text, QMessageBox::Ok, parent);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
    box.exec();
}

void MessageBox::criticalLater(QObject* context, QWidget* parent, const QString& text)
{
    // The timer is tied to `context`: when it is destroyed first, the lambda never runs. The text
    // is copied into the lambda.
    QTimer::singleShot(0, context, [parent, text] { critical(parent, text); });
}

void MessageBox::setTestMode(bool on)
{
    testMode = on;
    answers.clear();
    shown.clear();
}

void MessageBox::setNextAnswer(Answer a) { answers.enqueue(a); }

QList<MessageBox::Shown> MessageBox::takeShown()
{
    QList<Shown> out;
    // The swap leaves the record empty for the next takeShown.
    out.swap(shown);
    return out;
}

} // namespace app
