// The table of the selected names on the page "已选择", in the real window on
// the dictionary the build made: how long the page takes to show a list of
// NAMES names when it comes to the front (every name checked), how long
// the table takes to follow one more line (the others kept), and the
// export of the list as a PDF and as a CSV file.
//
//   bench_shortlist [--dict PATH] [NAMES]
//
// PATH: the dictionary (build/dict/data.mdb); NAMES: lines of the list
// (300).
#include "app/messagebox.h"
#include "app/namecheck.h"
#include "app/selectednames.h"
#include "app/shortlist.h"
#include "app/tfname.h"
#include "bench/benchmain.h"
#include "bench/common.h"
#include "list/plainmemo.h"
#include "support/fixtures.h"
#include "web/browserpane.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using bench::msSince;

namespace {

// Given names of common name characters, two at a time.
QStringList listOf(int count)
{
    const QString chars = QStringLiteral("思睿浩然雨桐嘉懿若汐一诺梓萱子涵欣怡宇轩俊杰佳琪明华婷芳文博晨曦静怡");
    const QStringList one = [&] {
        QStringList l;
        for (const QChar c : chars)
            l << QString(c);
        return l;
    }();
    QStringList names;
    for (int i = 0; names.size() < count; ++i)
        names << QStringLiteral("张") + one[i % one.size()] + one[(i / one.size() + i + 1) % one.size()];
    return names;
}

} // namespace

JIAMING_BENCH_MAIN(bench_shortlist)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString dict = QStringLiteral(JIAMING_DICTIONARY);
    if (args.size() >= 2 && args[0] == QLatin1String("--dict")) {
        dict = args[1];
        args = args.mid(2);
    }
    const int count = args.isEmpty() ? 300 : args[0].toInt();

    QTemporaryDir folder;
    const QString dataFile = folder.filePath(QStringLiteral("data.mdb"));
    if (!fixtures::copyWritable(dict, dataFile))
        qFatal("cannot copy %s", qPrintable(dict));
    app::MessageBox::setTestMode(true);
    web::BrowserPane::setOffline(true);
    app::TFName window(app::AppPaths{folder.path(), folder.filePath(QStringLiteral("jiaming"))});
    window.suiEdit1->setText(QStringLiteral("张"));
    window.show();

    const QStringList names = listOf(count);
    window.Memo2->setPlainText(names.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    QElapsedTimer t;
    t.start();
    window.suiPageControl1->setCurrentWidget(window.suiTabSheet7);   // worked out as it comes to the front
    const double shown = msSince(t);
    if (window.selectedTable->model()->rowCount() != count)
        qFatal("the table holds %d rows", window.selectedTable->model()->rowCount());
    bench::print(qPrintable(QStringLiteral("page shown, %1 names checked and listed").arg(count)), shown, "ms");

    // The table follows an edit after a pause; what it then does is the
    // list read again with the names it knows, and the rows filled.
    db::Database db;
    db.setPath(dataFile);
    db.open();
    app::NameChecker checker(db);
    app::Shortlist list([&](const QString& name, const app::ShortlistContext& c) -> app::NameCheckResult {
        const app::NameCheck check = checker.check(name, c.birth, {}, c.sex);
        if (!check.isName())
            return {std::nullopt, QString(), check.error};
        return {app::reportEntry(check), check.surname, QString()};
    });
    const QString text = names.join(QLatin1Char('\n'));
    list.read(text, {});
    t.restart();
    list.read(text + QStringLiteral("\n张晓"), {});
    bench::print("one line more, the others known", msSince(t), "ms");

    t.restart();
    window.Memo2->appendText(QStringLiteral("张晓\n"));
    if (!QTest::qWaitFor([&] { return window.selectedTable->model()->rowCount() == count + 1; }, 60000))
        qFatal("the table did not follow");
    bench::print("one line more, until the table shows it (with the pause)", msSince(t), "ms");

    for (const char* suffix : {"pdf", "csv"}) {
        const QString path = folder.filePath(QStringLiteral("names.") + QLatin1String(suffix));
        app::SelectedNames::setFileChooser([path](QWidget*, const QString&) { return path; });
        t.restart();
        window.exportButton->click();
        const double ms = msSince(t);
        bench::print(qPrintable(QStringLiteral("导出… %1 names as %2").arg(count + 1).arg(QLatin1String(suffix))), ms,
                     "ms");
        bench::print(qPrintable(QStringLiteral("  its size")), double(QFileInfo(path).size()) / 1024.0, "KB");
    }
    if (!app::MessageBox::takeShown().isEmpty())
        qFatal("a message was shown");
    return 0;
}
