// "去生僻": the condition that keeps the level-one characters, alone and
// after the clause of the other boxes, in the statements of a run.

#include "generate/filterclause.h"
#include "generate/generator.h"
#include "generate/rarefilter.h"
#include "support/testmain.h"

#include "db/database.h"
#include "tests/support/fixtures.h"

#include <QTemporaryDir>
#include <QtTest>

class TestRareFilter : public QObject {
    Q_OBJECT
private slots:
    void clause_data();
    void clause();
    void run_data();
    void run();
};

void TestRareFilter::clause_data()
{
    QTest::addColumn<bool>("unlucky");
    QTest::addColumn<bool>("rare");
    QTest::addColumn<QString>("clause");
    QTest::newRow("nothing ticked") << false << false << "";
    QTest::newRow("去生僻 alone") << false << true << " and  level=1";
    QTest::newRow("after 去凶") << true << true << " and  xiong='0' and  level=1";
    QTest::newRow("去凶 alone, as at start") << true << false << " and  xiong='0'";
}

void TestRareFilter::clause()
{
    QFETCH(bool, unlucky);
    QFETCH(bool, rare);
    QFETCH(QString, clause);
    generate::Exclusions boxes{};
    boxes[0] = unlucky;
    QCOMPARE(generate::filterClause(boxes) + generate::rareFilterClause(rare), clause);
}

// Both characters of every name are of level one; a character without a
// level is left out.
void TestRareFilter::run_data()
{
    QTest::addColumn<int>("kind");   // RunKind
    QTest::addColumn<bool>("rare");
    QTest::addColumn<QStringList>("names");

    QTest::newRow("tones 2 and 1") << int(generate::RunKind::TwoCharacters) << true
                                   << QStringList{"华山", "华张", "强山", "强张", "明山", "明张"};
    QTest::newRow("tones 2 and 1, box not ticked") << int(generate::RunKind::TwoCharacters) << false
                                                   << QStringList{};   // 20 names, checked by count
    QTest::newRow("one character") << int(generate::RunKind::OneCharacter) << true << QStringList{"华", "强", "明"};
}

void TestRareFilter::run()
{
    QFETCH(int, kind);
    QFETCH(bool, rare);
    QFETCH(QStringList, names);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("data.mdb"));
    fixtures::makeDataFile(path);
    db::Database d;
    d.setPath(path);
    d.open();
    // 婷 and 鑫 of level two, 芳 of level three, 安 without a level.
    d.execScript(QStringLiteral("update tWord set level = 1; update tWord set level = 2 where Word in ('婷', '鑫');"
                                "update tWord set level = 3 where Word = '芳';"
                                "update tWord set level = null where Word = '安';"));

    const generate::RunKind runKind = generate::RunKind(kind);
    const QString filter = generate::rareFilterClause(rare);
    db::Statement first = d.prepare(generate::firstCharacterSelection(runKind, filter));
    first.bindAll({2});
    db::Statement row = d.prepare(generate::rowStatement(runKind, filter));
    while (first.step()) {
        QVariantList values;
        for (const char* f : {"Word", "PY", "YD", "PY1", "wuxing", "strokes", "fnORln", "sex", "xiong"}) {
            for (int c = 0; c < first.columnCount(); ++c) {
                if (first.columnName(c).compare(QLatin1String(f), Qt::CaseInsensitive) == 0)
                    values << db::displayText(first.value(c));
            }
        }
        if (runKind == generate::RunKind::TwoCharacters)
            values << 1;
        row.bindAll(values);
        row.run();
    }
    const QStringList made = fixtures::rows(d, QStringLiteral("select Name from tName order by Name"));
    if (rare)
        QCOMPARE(made, names);
    else
        QCOMPARE(made.size(), 20);   // 明 华 婷 强 by 张 芳 鑫 山 安
}

JIAMING_TEST_GUILESS_MAIN(TestRareFilter)
#include "tst_rarefilter.moc"
