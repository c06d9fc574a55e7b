#pragma once

#include <QList>
#include <QString>

class QObject;
class QWidget;

namespace app {

// The program's message boxes. Tests switch them to a recording mode in
// which nothing is shown and questions are answered from a queue. A text
// longer than a box can show is cut, saying how long it was.
class MessageBox {
public:
    enum class Kind { Question, Information, Critical };
    enum class Answer { Yes, No };
    struct Shown {
        Kind kind;
        QString text;
        QString caption;
    };

    // Yes and No buttons, no icon.
    static Answer question(QWidget* parent, const QString& text, const QString& caption);
    // An OK button, no icon; the caption is the application title unless given.
    static void information(QWidget* parent, const QString& text, const QString& caption = QString());
    // The error icon and the application title as caption.
    static void critical(QWidget* parent, const QString& text);
    // The same box on the next turn of the event loop, so that the event
    // that found the fault (a box left, a menu's click) goes on first; not
    // at all when `context` is gone by then.
    static void criticalLater(QObject* context, QWidget* parent, const QString& text);

    static void setTestMode(bool on);
    static void setNextAnswer(Answer a);          // queued; without one, questions get Yes
    static QList<Shown> takeShown();              // what was shown since the last call
};

// The application title: the caption of error boxes and of the window.
QString applicationTitle();

} // namespace app
