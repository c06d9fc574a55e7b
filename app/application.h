#pragma once

#include <QApplication>

namespace app {

// The program's application object. Qt carries no exception through its
// event loop: one that escapes an event handler ends the program. The
// window's handlers catch their own and hand them to the default error
// handler; this is the net under them, for a path that does not. What it
// catches is shown the same way, one box at a time: a failure that comes
// again while its box is open (a paint behind the box, say) is not shown
// again.
class Application : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace app
