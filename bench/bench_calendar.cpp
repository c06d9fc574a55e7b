// 生辰分字: loading the calendar library into its JavaScript engine (once,
// when the dialog first opens) and making a chart (each press of 排八字),
// with the engine's compiler and, for comparison, its interpreter alone
// (QV4_FORCE_INTERPRETER=1, as the sanitizer build runs it).
//
//   bench_calendar [CHARTS]        (300 by default)
#include "analysis/bazi.h"
#include "bench/benchmain.h"
#include "bench/common.h"

#include <QCoreApplication>

JIAMING_BENCH_MAIN(bench_calendar)
{
    QCoreApplication app(argc, argv);
    const int charts = argc > 1 ? std::max(1, std::atoi(argv[1])) : 300;
    std::printf("JavaScript engine: %s\n", qEnvironmentVariableIsSet("QV4_FORCE_INTERPRETER") ? "interpreter only"
                                                                                                : "with its compiler");
    const double before = bench::rssMb();
    QElapsedTimer t;
    t.start();
    analysis::Calendar calendar;
    bench::print("load the library", t.nsecsElapsed() / 1e6, "ms");
    bench::print("memory of the loaded engine", bench::rssMb() - before, "MB");

    // Birth times spread over the two centuries, a few minutes apart in the
    // day, so that no answer comes from the library's cache of the last year.
    t.restart();
    int shown = 0;
    for (int i = 0; i < charts; ++i) {
        analysis::BirthInput in;
        const QDate d = QDate(1900, 1, 1).addDays(qint64(i) * 73421 / charts);
        in.year = d.year();
        in.month = d.month();
        in.day = d.day();
        in.time = QTime(0, 0).addSecs(i * 617 % 86400);
        in.longitude = i % 2 ? std::optional<double>(87.6 + i % 40) : std::nullopt;
        const analysis::Chart c = analysis::makeChart(calendar, in);
        shown += analysis::balanceOf(c).counts[0] >= 0;
    }
    bench::print("make a chart and count its elements (mean)", t.nsecsElapsed() / 1e6 / charts, "ms");
    std::printf("%d charts\n", shown);
    return 0;
}
