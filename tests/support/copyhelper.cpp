// Another copy of the program, as far as the data file is concerned: a
// small program that the tests of two copies start beside themselves.
//   copyhelper open <data file>        opens the file as the program does, says "open", waits for a line, closes
//   copyhelper hold <data file>        holds the file alone as an upgrade or a compaction does, says "held", waits for a line
//   copyhelper update <data file> <installed dictionary> <wait ms>
//                                      brings the file up to date as a start does, says what it did
//   copyhelper crash <data file>       dies (as by kill -9) in the middle of a large write, leaving the
//                                      file and the engine's journal as they are
// A failure says "error <code>" and the message on the next lines, and ends with 1.
#include "db/database.h"
#include "db/userdata.h"
#include "db/uselock.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

namespace {
void say(const QString& text)
{
    std::fputs(text.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void waitForALine()
{
    std::string line;
    std::getline(std::cin, line);
}
}

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 2)
        return 2;
    try {
        if (args[0] == QLatin1String("open")) {
            db::Database d;
            d.setPath(args[1]);
            d.open();
            say(QStringLiteral("open"));
            waitForALine();
        } else if (args[0] == QLatin1String("hold")) {
            db::UseLock lock(args[1]);
            if (!lock.tryExclusive()) {
                say(QStringLiteral("error busy"));
                return 1;
            }
            say(QStringLiteral("held"));
            waitForALine();
        } else if (args[0] == QLatin1String("crash")) {
            db::Database d;
            d.setMarksUse(false);
            d.setPath(args[1]);
            // A small page cache spills the transaction's pages into the
            // file long before its end, as a large one does.
            d.exec(QStringLiteral("pragma cache_size = 2"));
            d.exec(QStringLiteral("begin"));
            d.exec(QStringLiteral("insert into tName(Name, PY) with recursive c(x) as (select 1 union all select x+1 from c "
                                  "where x<20000) select x, hex(randomblob(200)) from c"));
            d.exec(QStringLiteral("update tWord set remark = hex(randomblob(300))"));
            say(QStringLiteral("crashing"));
            std::_Exit(9);
        } else if (args[0] == QLatin1String("update") && args.size() == 4) {
            db::UpdateOptions options;
            options.waitMs = args[3].toInt();
            switch (db::updateDataFile(args[1], args[2], options)) {
            case db::DataFileChange::None:
                say(QStringLiteral("None"));
                break;
            case db::DataFileChange::Created:
                say(QStringLiteral("Created"));
                break;
            case db::DataFileChange::Refreshed:
                say(QStringLiteral("Refreshed"));
                break;
            }
        } else {
            return 2;
        }
    } catch (const db::Error& e) {
        say(QStringLiteral("error %1").arg(int(e.code())));
        say(e.message());
        return 1;
    }
    return 0;
}
