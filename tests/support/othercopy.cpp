/*
 * Runs the copy helper as a child process and talks to it over its standard streams. firstLine
 * reads what it prints, letGo writes a newline to its input and closes it, and the destructor
 * kills the process if it still runs. Its standard error goes straight to the test's. said_ keeps
 * all output read so far, so output() still includes the first line.
 */
#include "othercopy.h"

#include "support/testpaths.h"

#include <QDeadlineTimer>

namespace fixtures {

OtherCopy::OtherCopy(const QStringList& arguments)
{
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(QStringLiteral(JIAMING_COPY_HELPER), arguments);
    process_.waitForStarted();
}

OtherCopy::~OtherCopy()
{
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished();
    }
}

QString OtherCopy::firstLine(int ms)
{
    const QDeadlineTimer deadline(ms);
    while (!said_.contains('\n') && !deadline.hasExpired()) {
        // Waits at least 1 ms, since the remaining time may already be 0. Stops early when the
        // process has ended and has nothing more to read.
        if (!process_.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime()))) && process_.state() == QProcess::NotRunning)
            break;
        said_ += process_.readAllStandardOutput();
    }
    // Picks up bytes that arrived after the last wait. Text without a newline yet counts as no
    // line and gives an empty text.
    said_ += process_.readAllStandardOutput();
    const qsizetype end = said_.indexOf('\n');
    return QString::fromUtf8(end < 0 ? QByteArray() : said_.left(end));
}

void OtherCopy::letGo()
{
    // Written now: nothing else here runs the event loop that would.
    process_.write("\n");
    // The newline is followed by closing the channel, so the helper also sees end of input.
    process_.waitForBytesWritten(10000);
    process_.closeWriteChannel();
}

bool OtherCopy::hasFinished(int ms)
{
    return process_.state() == QProcess::NotRunning || process_.waitForFinished(ms);
}

QString OtherCopy::output()
{
    said_ += process_.readAllStandardOutput();
    return QString::fromUtf8(said_);
}

} // namespace fixtures
