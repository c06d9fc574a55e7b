#pragma once

// A second copy of the program beside the test, in a process of its own
// (tests/support/copyhelper.cpp): it opens the data file, holds it alone,
// or brings it up to date, as a copy of the program would.
#include <QProcess>
#include <QString>
#include <QStringList>

namespace fixtures {

class OtherCopy {
public:
    // "open <file>", "hold <file>", "update <file> <installed> <wait ms>".
    explicit OtherCopy(const QStringList& arguments);
    ~OtherCopy();
    OtherCopy(const OtherCopy&) = delete;
    OtherCopy& operator=(const OtherCopy&) = delete;

    // The first line it says ("open", "held", "Refreshed", "error 5" …),
    // or an empty text when it says nothing within `ms`.
    QString firstLine(int ms = 30000);
    // Lets an "open" or "hold" go on to its end.
    void letGo();
    bool hasFinished(int ms);
    int exitCode() const { return process_.exitCode(); }
    // Everything it said.
    QString output();

private:
    QProcess process_;
    QByteArray said_;
};

} // namespace fixtures
