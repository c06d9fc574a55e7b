// Importing a pasted text on the page "测试": puts LINES dictionary lines into
// the memo of the real window and presses each of the five buttons, timing
// the press (reading the memo, cutting the lines, writing the rows, clearing
// the memo). Then the import loop alone, without the window, for comparison.
//
//   bench_import [LINES]        (100,000 by default)
#include "app/messagebox.h"
#include "app/tfname.h"
#include "bench/benchmain.h"
#include "bench/common.h"
#include "db/database.h"
#include "db/schema.h"
#include "tools/importer.h"
#include "web/browserpane.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTemporaryDir>

namespace {

// A line in the form each importer expects, like a real dictionary text.
QString lineFor(tools::Target t, int i)
{
    const QChar c(char16_t(0x4E00 + i % 1000));   // short of "划", U+5212
    const QString rest = QStringLiteral("部首%1，本义为木名，引申为远、长久。").arg(i);
    switch (t) {
    case tools::Target::TnewWord:
        return QString(c) + QStringLiteral("(木)");
    case tools::Target::TWordDesc:
    case tools::Target::TWordDesc3:
        return QString(c) + QStringLiteral("：") + rest;
    case tools::Target::TWordDesc2:
        return QString(c) + QStringLiteral("（%1划）").arg(1 + i % 30) + rest;
    case tools::Target::TwordDiao:
        return QString(c) + QStringLiteral("zhāng");
    }
    return QString();
}

struct Page : tools::ImportView {
    QStringList memo;
    QStringList lines() override { return memo; }
    QString bfText() override { return QStringLiteral("1"); }
    QString wuXingText() override { return QStringLiteral("木"); }
    void reportSkipped(const QString&) override {}
    void setLines(const QStringList& lines) override { memo = lines; }
};

} // namespace

JIAMING_BENCH_MAIN(bench_import)
{
    QApplication application(argc, argv);
    const int lines = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100'000;
    app::MessageBox::setTestMode(true);
    web::BrowserPane::setOffline(true);

    QTemporaryDir dir;
    {
        db::Database d;
        d.create(db::dataFilePath(dir.path()));
        db::createSchema(d);
    }
    app::TFName window({dir.path(), dir.path() + QStringLiteral("/jiaming")});
    window.show();
    window.suiPageControl1->setCurrentIndex(5);
    QApplication::processEvents();
    bench::print("lines per import", lines, "");

    struct Button {
        const char* name;
        tools::Target target;
        void (app::TFName::*click)();
    };
    const Button buttons[] = {
        {"Button2 -> TnewWord", tools::Target::TnewWord, &app::TFName::Button2Click},
        {"Button3 -> TWordDesc", tools::Target::TWordDesc, &app::TFName::Button3Click},
        {"Button4 -> TWordDesc2", tools::Target::TWordDesc2, &app::TFName::Button4Click},
        {"Button5 -> TWordDesc3", tools::Target::TWordDesc3, &app::TFName::Button5Click},
        {"Button6 -> TwordDiao", tools::Target::TwordDiao, &app::TFName::Button6Click},
    };
    QElapsedTimer t;
    int failures = 0;
    for (const Button& b : buttons) {
        QStringList text;
        for (int i = 0; i < lines; ++i)
            text << lineFor(b.target, i);
        t.start();
        window.Memo1->setPlainText(text.join(QLatin1Char('\n')));
        QApplication::processEvents();
        const double pasted = t.elapsed() / 1000.0;
        t.restart();
        (window.*b.click)();
        const double pressed = t.elapsed() / 1000.0;
        const qlonglong rows = window.adoConnData
                                   .scalar(QStringLiteral("select count(*) from %1")
                                               .arg(QString::fromLatin1(b.name).section(QLatin1Char(' '), -1)))
                                   .toLongLong();
        const bool whole = rows == lines && window.Memo1->toPlainText().isEmpty();
        const bool silent = app::MessageBox::takeShown().isEmpty();
        if (!whole || !silent) {
            std::fprintf(stderr, "%s: %lld rows, memo %s, %s\n", b.name, rows, whole ? "cleared" : "not cleared",
                         silent ? "no box" : "a box shown");
            ++failures;
        }
        bench::print(QStringLiteral("%1: text into the memo (not timed below)").arg(b.name).toUtf8().constData(),
                     pasted, "s");
        bench::print(QStringLiteral("%1: button press").arg(b.name).toUtf8().constData(), pressed, "s");
    }

    // Button4 going past a failing line in every ten: the failed lines are
    // written back into the memo (the boxes are recorded, not shown).
    {
        QStringList text;
        for (int i = 0; i < lines; ++i)
            text << (i % 10 == 9 ? QStringLiteral("坏（十划）") : lineFor(tools::Target::TWordDesc2, i));
        window.Memo1->setPlainText(text.join(QLatin1Char('\n')));
        QApplication::processEvents();
        t.restart();
        window.Button4Click();
        bench::print("Button4, every tenth line failing: button press", t.elapsed() / 1000.0, "s");
        const qsizetype boxes = app::MessageBox::takeShown().size();
        if (boxes != lines / 10 || window.Memo1->document()->blockCount() != lines / 10)
            ++failures;
    }

    // The loop alone, on the same connection, into a table already filled.
    Page page;
    for (int i = 0; i < lines; ++i)
        page.memo << lineFor(tools::Target::TWordDesc2, i);
    t.restart();
    const int written = tools::importLines(window.adoConnData, tools::Target::TWordDesc2, page);
    bench::print("import loop alone, TWordDesc2 (no window)", t.elapsed() / 1000.0, "s");
    if (written != lines)
        ++failures;
    bench::print("imports that did not write every line", failures, "");
    window.close();
    return failures == 0 ? 0 : 1;
}
