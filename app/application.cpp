/*
 * Wraps event delivery so that an exception escaping any handler is shown in a critical message
 * box instead of ending the program.
 */
#include "application.h"

#include "messagebox.h"

#include <cstdio>

namespace app {

namespace {
bool showing = false;

void report(const QString& message)
{
    // While one box is open, a further failure goes to stderr instead of stacking a second box
    // over it.
    if (showing) {
        std::fprintf(stderr, "%s\n", qPrintable(message));
        return;
    }
    showing = true;
    MessageBox::critical(QApplication::activeWindow(), message);
    showing = false;
}
}

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        report(QString::fromUtf8(e.what()));
    } catch (...) {
        report(QStringLiteral("程序内部出错，操作没有完成。"));
    }
    // Reached only after a catch, so the event is reported as not handled.
    return false;
}

} // namespace app
