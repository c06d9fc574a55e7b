#pragma once

#include <QApplication>

namespace app {

// The wait cursor while a long piece of work runs, and the ordinary one
// again however it ends (before an error box shows).
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace app
