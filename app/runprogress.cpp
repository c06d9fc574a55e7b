#include "runprogress.h"

#include "messagebox.h"
#include "tfname.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>

namespace app {

void RunProgress::reportRowError(const QString& text)
{
    show();
    MessageBox::information(&w_, text);
}

void RunProgress::processEvents()
{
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

bool RunProgress::stopRequested() const { return w_.StopRequested; }

void RunProgress::show()
{
    if (!word_.isNull())
        w_.Label5->setText(word_);
    w_.runProgress->setRange(0, qMax(total_, 1));
    w_.runProgress->setValue(done_);
    w_.runProgress->setFormat(QStringLiteral("%1/%2 字 · 已生成 %3 个名字").arg(done_).arg(total_).arg(names_));
}

void RunProgress::keepPainting() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

} // namespace app
