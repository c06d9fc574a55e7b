// The source of a name from poetry as the page "五格" and the details memo
// show it: the book, section, title and author as the data give them, the
// name's characters marked in the line, the original of an unsure line.
#include "app/poemsection.h"
#include "generate/poetry.h"
#include "support/testmain.h"

#include <QTest>
#include <QTextDocument>

class PoemSectionTest : public QObject {
    Q_OBJECT

    static generate::PoemSource source(const QString& book, const QString& section, const QString& title,
                                       const QString& author, const QString& line, const QString& original = {})
    {
        generate::PoemSource s;
        s.found = true;
        s.book = book;
        s.section = section;
        s.title = title;
        s.author = author;
        s.line = line;
        s.original = original;
        s.number = 2;
        return s;
    }

private slots:
    void section_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("author");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("original");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("memo");     // the memo's line
        QTest::addColumn<QString>("marked");   // the line with the name's characters in brackets
        QTest::newRow("诗经: a section, no author")
            << "国风·周南" << "" << "窈窕淑女，君子好逑。" << "" << "淑逑"
            << "出自诗经·国风·周南《关雎》：窈窕淑女，君子好逑。" << "窈窕[淑]女，君子好[逑]。";
        QTest::newRow("an author, a character twice")
            << "" << "李白" << "悠悠我心，悠悠苍天。" << "" << "悠悠"
            << "出自诗经《关雎》（李白）：悠悠我心，悠悠苍天。" << "[悠][悠]我心，悠悠苍天。";
        QTest::newRow("outside the basic plane, an original kept")
            << "" << "" << "𫖯明，<月>" << "𫖯明，<月>" << "𫖯月"
            << "出自诗经《关雎》：𫖯明，<月>" << "[𫖯]明，<[月]>";
    }
    void section()
    {
        QFETCH(QString, section);
        QFETCH(QString, author);
        QFETCH(QString, line);
        QFETCH(QString, original);
        QFETCH(QString, name);
        const generate::PoemSource s = source(QStringLiteral("诗经"), section, QStringLiteral("关雎"), author, line, original);
        QTEST(app::poemSourceLine(s), "memo");

        QString html = app::poemSectionHtml({s}, name, 1);
        QVERIFY(!html.contains(QStringLiteral("还出自")));
        // The marks as brackets, to read the page as plain text.
        html.replace(QStringLiteral("<span style=\"color:#c00000;\"><b>"), QStringLiteral("["))
            .replace(QStringLiteral("</b></span>"), QStringLiteral("]"));
        QTextDocument page;
        page.setHtml(html);
        const QString text = page.toPlainText();
        QFETCH(QString, marked);
        QVERIFY2(text.contains(marked), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("《关雎》")) && text.contains(QStringLiteral("第 2 句")), qPrintable(text));
        if (!author.isEmpty())
            QVERIFY(text.contains(author));
        QCOMPARE(text.contains(QStringLiteral("原句：") + original), !original.isEmpty());
    }

    // A name that several lines give: the count of the others as the row
    // holds it, each of them listed with its source and the name marked.
    void otherLines()
    {
        const generate::PoemSource best = source(QStringLiteral("诗经"), QString(), QStringLiteral("关雎"), QString(),
                                                 QStringLiteral("窈窕淑女，君子好逑。"));
        const generate::PoemSource other = source(QStringLiteral("唐诗三百首"), QString(), QStringLiteral("静夜思"),
                                                  QStringLiteral("李白"), QStringLiteral("淑气催黄鸟，好逑。"));
        QTextDocument page;
        page.setHtml(app::poemSectionHtml({best, other, other}, QStringLiteral("淑逑"), 3));
        const QString text = page.toPlainText();
        QVERIFY2(text.contains(QStringLiteral("“淑逑”还出自另外 2 句诗")), qPrintable(text));
        QCOMPARE(text.count(QStringLiteral("淑气催黄鸟，好逑。")), 2);
        QVERIFY2(text.contains(QStringLiteral("淑气催黄鸟，好逑。")) && text.contains(QStringLiteral("唐诗三百首《静夜思》"))
                     && text.contains(QStringLiteral("李白")),
                 qPrintable(text));
        QCOMPARE(app::otherLinesLine(3), QStringLiteral("还出自另外 2 句诗，“五格”页列出每一句。"));
        QCOMPARE(app::otherLinesLine(1), QString());
    }
};

JIAMING_TEST_MAIN(PoemSectionTest)
#include "tst_poemsection.moc"
