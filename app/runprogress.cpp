/*
 * Throttles how often a run serves the event loop and repaints its progress, and shows row errors
 * in a box.
 */
#include "runprogress.h"

#include "messagebox.h"
#include "runs.h"

#include <QCoreApplication>

namespace app {

void RunProgress::reportRowError(const QString& text)
{
    show();
    MessageBox::information(window_.boxParent(), text);
}

void RunProgress::processEvents()
{
    // Calls less than 15 ms apart return at once. Since timers start invalid, the first call
    // always passes.
    if (sinceEvents_.isValid() && sinceEvents_.elapsed() < 15)
        return;
    // Repainting the progress ten times a second is plenty to watch.
    if (!sinceShown_.isValid() || sinceShown_.elapsed() >= 100) {
        show();
        sinceShown_.start();
    }
    QCoreApplication::processEvents();
    sinceEvents_.start();
}

void RunProgress::show() { window_.showProgress(word_, done_, total_, names_); }

void RunProgress::keepPainting() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

} // namespace app
