#pragma once

#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cstdio>
#include <fstream>
#include <string>
#include <sys/resource.h>

namespace bench {

// A memory figure of this process from /proc/self/status ("VmRSS:"), in MB.
inline double statusMb(const char* field)
{
    const std::string key(field);
    std::ifstream f("/proc/self/status");
    std::string line;
    while (std::getline(f, line))
        if (line.rfind(key, 0) == 0)
            return std::stod(line.substr(key.size())) / 1024.0;
    return 0;
}

// Resident memory of this process, in MB.
inline double rssMb() { return statusMb("VmRSS:"); }

// SQLite alone: the names of a default run (first tone 2, second tone 1,
// "去凶"), or of every combination, in one statement without the score; the
// baseline of the runs' benches, which then make the index (Name, py).
inline QString sqliteAloneStatement(bool everyCombination)
{
    return QStringLiteral("insert into tName(Name,PY,YD,py1,wuxing,strokes,fnORln,sex,xiong) select "
                          "a.Word||b.Word, a.PY||b.PY, cast(a.YD as text)||cast(b.YD as text), a.PY1||b.PY1, "
                          "a.wuxing||b.wuxing, a.strokes+b.strokes, a.fnORln||b.fnORln, a.sex||b.sex, a.xiong+b.xiong "
                          "from tWord a, tWord b where ")
        + (everyCombination ? QStringLiteral("1=1")
                            : QStringLiteral("a.yd=2 and a.xiong='0' and b.yd=1 and b.xiong='0'"));
}

// A copy of the dictionary `source` as data.mdb in `dir`, for a bench to
// change as it likes: the source is never written. Stops the bench when the
// copy fails.
inline QString copyDictionary(const QString& source, const QTemporaryDir& dir)
{
    const QString path = dir.filePath(QStringLiteral("data.mdb"));
    if (!QFile::copy(source, path))
        qFatal("cannot copy %s", qPrintable(source));
    return path;
}

// Processor time of this process so far (user and system), in seconds: on a
// busy machine it tells more than the wall clock.
inline double cpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

inline double msSince(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

// Wall and processor time of one action, printed on one line.
template <class F>
void timed(const QString& what, F&& action)
{
    QElapsedTimer t;
    const double cpu = cpuSeconds();
    t.start();
    action();
    std::printf("%-58s %8.3f s  (cpu %.3f s)\n", qPrintable(what), double(t.nsecsElapsed()) / 1e9, cpuSeconds() - cpu);
    std::fflush(stdout);
}

inline void print(const char* what, double value, const char* unit)
{
    std::printf("%-58s %12.3f %s\n", what, value, unit);
    std::fflush(stdout);
}

} // namespace bench
