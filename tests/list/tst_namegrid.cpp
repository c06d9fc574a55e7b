// The name grid on a real list: what it paints, and how it and the list
// cursor move together.
#include "db/query.h"
#include "list/namecelldelegate.h"
#include "list/namegrid.h"
#include "list/namelistmodel.h"
#include "support/fixtures.h"
#include "support/testmain.h"

#include <QHeaderView>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

class NameGridTest : public QObject {
    Q_OBJECT
    fixtures::ProgramFolder folder;
    db::Database d;
    std::unique_ptr<db::Query> cursor;
    std::unique_ptr<list::NameListModel> model;
    std::unique_ptr<list::NameGrid> grid;

    enum Col { Name, PY, YD, Py1, Wuxing, Strokes, Sex, Xiong, FnOrLn, Flag, Score, Chuchu };

    // Counts the pixels of a cell that are close to a colour.
    int pixels(const QImage& img, int row, int column, const QColor& c, int tolerance = 60)
    {
        const QRect r = grid->cellRect(row, column).translated(grid->viewport()->pos()).adjusted(0, 0, -2, -2);
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                const QColor p = img.pixelColor(x, y);
                if (qAbs(p.red() - c.red()) + qAbs(p.green() - c.green()) + qAbs(p.blue() - c.blue()) <= tolerance)
                    ++n;
            }
        return n;
    }
    QColor corner(const QImage& img, int row, int column)
    {
        const QRect r = grid->cellRect(row, column).translated(grid->viewport()->pos());
        return img.pixelColor(r.right() - 2, r.bottom() - 2);
    }

private slots:
    void init()
    {
        d.setPath(folder.dataFile());
        d.exec(QStringLiteral("delete from tName"));
        // marked and unlucky; plain; null Flag and unlucky; unmarked and unlucky 2
        d.exec(QStringLiteral("insert into tName(Name,PY,YD,py1,wuxing,strokes,sex,xiong,fnORln,Flag,score) values"
                              "('明死','míngsǐ','23','mingsi','火水',14,'男',1,'00',1,20),"
                              "('华安','huáān','21','huaan','水土',12,'',0,'11',0,87),"
                              "('鬼鬼','guǐguǐ','33','guigui','木木',18,'',2,'00',null,null),"
                              "('死鬼','sǐguǐ','33','sigui','水木',15,'',2,'00',0,8)"));
        for (int i = 0; i < 40; ++i)
            d.exec(QStringLiteral("insert into tName(Name,xiong,Flag) values(?,0,0)"), {QStringLiteral("山%1").arg(i)});
        // A name from poetry carries its source.
        d.exec(QStringLiteral("update tName set chuchu='诗经·关雎' where Name='华安'"));
        cursor = std::make_unique<db::Query>(d);
        cursor->setSql(QStringLiteral("select * from tName"));
        cursor->open();
        model = std::make_unique<list::NameListModel>(*cursor);
        grid = std::make_unique<list::NameGrid>();
        grid->resize(722, 208);
        grid->setModel(model.get());
        grid->show();
        QVERIFY(QTest::qWaitForWindowExposed(grid.get()));
    }
    void cleanup()
    {
        grid.reset();
        model.reset();
        cursor.reset();
        d.close();
    }

    // A cell whose text its column cuts shows the whole text as its
    // tooltip; elsewhere the grid's own tooltip stays.
    void tooltipOfACutCell_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("tooltip");
        const QString whole = QStringLiteral("唐诗三百首·李白《将进酒》君不见黄河之水天上来（共3句）");
        QTest::newRow("cut") << whole << whole;
        QTest::newRow("whole") << QStringLiteral("诗经·关雎") << QStringLiteral("双击选中");
    }
    void tooltipOfACutCell()
    {
        QFETCH(QString, source);
        d.exec(QStringLiteral("update tName set chuchu=? where Name='华安'"), {source});
        cursor->close();
        cursor->open();
        grid->setToolTip(QStringLiteral("双击选中"));
        const QPoint at = grid->cellRect(1, Chuchu).center();
        QHelpEvent help(QEvent::ToolTip, at, grid->viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(grid->viewport(), &help);
        QTRY_VERIFY(QToolTip::isVisible());
        QTEST(QToolTip::text(), "tooltip");
        QToolTip::hideText();
    }

    void columnsTitlesAndWidths()
    {
        QStringList titles;
        QList<int> widths;
        for (int i = 0; i < model->columnCount(); ++i) {
            titles << grid->header()->model()->headerData(i, Qt::Horizontal).toString();
            widths << grid->header()->sectionSize(i);
        }
        QCOMPARE(titles,
                 (QStringList{"姓名", "拼音", "音调", "拼音(无调)", "五行", "笔画", "性别", "凶(不雅)", "姓", "选中", "评分", "出处"}));
        QCOMPARE(widths, (QList<int>{50, 100, 70, 94, 36, 34, 34, 52, 50, 38, 36, 108}));
        QCOMPARE(model->index(1, Chuchu).data().toString(), QStringLiteral("诗经·关雎"));
        QCOMPARE(model->index(0, Chuchu).data().toString(), QString());
        QCOMPARE(model->index(1, Flag).data().toString(), QStringLiteral("False"));
        QCOMPARE(model->index(0, Flag).data().toString(), QStringLiteral("True"));
        QCOMPARE(model->index(2, Flag).data().toString(), QString());
        QCOMPARE(model->index(1, Strokes).data().toString(), QStringLiteral("12"));
        QCOMPARE(model->index(1, Py1).data().toString(), QStringLiteral("huaan"));
        // The score after the ten columns: a number, on the right; none for
        // a name written without one.
        QCOMPARE(model->index(1, Score).data().toString(), QStringLiteral("87"));
        QVERIFY(model->index(1, Score).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight);
        QCOMPARE(model->index(2, Score).data().toString(), QString());
    }

    void paintsMarksAndColours()
    {
        grid->setFocus();   // the current cell (row 0, column 0) takes the selection colour
        cursor->moveTo(1);
        grid->setCurrentColumn(Name);
        const QImage img = grid->grab().toImage();
        const QColor yellow(0xFF, 0xFF, 0), grey(0xE7, 0xE7, 0xE7), blue(0, 0, 0xFF), red(0xFF, 0, 0);

        // A marked row is yellow in every column, with 选中 in blue and 凶 in red.
        for (int c = Name; c <= Flag; ++c)
            QCOMPARE(corner(img, 0, c), yellow);
        QVERIFY(pixels(img, 0, Flag, blue) > 10);
        QVERIFY(pixels(img, 0, Xiong, red) > 10);
        // Unmarked, not unlucky: grey, no marks.
        QCOMPARE(corner(img, 1, Flag), grey);
        QCOMPARE(pixels(img, 1, Flag, blue), 0);
        QCOMPARE(pixels(img, 1, Xiong, red), 0);
        // A null Flag: no yellow, and not even the unlucky mark.
        QCOMPARE(corner(img, 2, Name), grey);
        QCOMPARE(pixels(img, 2, Xiong, red), 0);
        // Unlucky with a value of 2, unmarked.
        QVERIFY(pixels(img, 3, Xiong, red) > 10);
        QCOMPARE(corner(img, 3, Xiong), grey);
        // The current cell with the focus takes the selection colour.
        QCOMPARE(corner(img, 1, Name), grid->palette().color(QPalette::Active, QPalette::Highlight));
    }

    void marksStayAfterSteppingPastTheEnd()
    {
        cursor->last();
        QVERIFY(cursor->eof());
        grid->setDefaultDrawing(true);
        cursor->first();
        const QImage img = grid->grab().toImage();
        QCOMPARE(corner(img, 0, PY), QColor(0xFF, 0xFF, 0));
        QVERIFY(pixels(img, 0, Flag, QColor(0, 0, 0xFF)) > 10);
    }

    void clickMovesTheCursorAndReportsTheCell()
    {
        QSignalSpy clicked(grid.get(), &list::NameGrid::cellClicked);
        const QPoint at = grid->cellRect(2, PY).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(cursor->recNo(), 2);
        QCOMPARE(grid->currentColumn(), int(PY));
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(clicked[0][0].toInt(), int(PY));
        // Right of the last column there is no cell: no click is reported.
        grid->resize(grid->header()->length() + 60, grid->height());
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(grid->viewport()->width() - 3, at.y()));
        QCOMPARE(clicked.count(), 1);
    }

    void doubleClickAnywhere()
    {
        QSignalSpy dbl(grid.get(), &list::NameGrid::doubleClicked);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->cellRect(3, Name).center());
        QTest::mouseDClick(grid->header()->viewport(), Qt::LeftButton, {}, QPoint(20, 5));
        QCOMPARE(dbl.count(), 2);
    }

    void keysMoveTheCursor_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("eof");
        QTest::addColumn<bool>("bof");
        const int ctrl = int(Qt::ControlModifier);
        QTest::newRow("down") << QList<int>{Qt::Key_Down} << 1 << false << false;
        QTest::newRow("up at the first row") << QList<int>{Qt::Key_Down, Qt::Key_Up, Qt::Key_Up} << 0 << false << true;
        QTest::newRow("ctrl+end") << QList<int>{Qt::Key_End | ctrl} << 43 << true << false;
        QTest::newRow("down at the last row") << QList<int>{Qt::Key_End | ctrl, Qt::Key_Up, Qt::Key_Down, Qt::Key_Down} << 43 << true << false;
        QTest::newRow("ctrl+home") << QList<int>{Qt::Key_Down, Qt::Key_Home | ctrl} << 0 << false << true;
        QTest::newRow("page down") << QList<int>{Qt::Key_PageDown} << -1 << false << false;
    }
    void keysMoveTheCursor()
    {
        QFETCH(QList<int>, keys);
        grid->setFocus();
        for (int k : keys)
            QTest::keyClick(grid.get(), Qt::Key(k & ~Qt::KeyboardModifierMask),
                            Qt::KeyboardModifiers(k & Qt::KeyboardModifierMask));
        QFETCH(int, row);
        QCOMPARE(cursor->recNo(), row < 0 ? grid->fullyVisibleRows() : row);
        QTEST(cursor->eof(), "eof");
        QTEST(cursor->bof(), "bof");
        // The current row is on screen.
        QVERIFY(cursor->recNo() >= grid->topRow());
        QVERIFY(cursor->recNo() < grid->topRow() + grid->fullyVisibleRows());
    }

    void detachedGridShowsNoRows()
    {
        model->setEnabled(false);
        QCOMPARE(model->rowCount(), 0);
        QSignalSpy clicked(grid.get(), &list::NameGrid::cellClicked);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(10, 5));
        QCOMPARE(clicked.count(), 0);
        QCOMPARE(cursor->recNo(), 0);
        model->setEnabled(true);
        QCOMPARE(model->rowCount(), 44);
    }

    // A database error while the grid paints (the file locked by a second
    // copy of the program in the middle of a run): said once, not once per
    // cell or per paint, while the grid paints empty cells; a list opened
    // again reads again.
    void failedReadIsSaidOnceAndPaintsEmptyCells()
    {
        QSignalSpy failed(model.get(), &list::NameListModel::readFailed);
        d.exec(QStringLiteral("pragma busy_timeout=20"));
        cursor->open();   // nothing read yet
        db::Database other;
        other.setPath(folder.dataFile());
        other.exec(QStringLiteral("begin exclusive"));
        for (int i = 0; i < 3; ++i)
            grid->repaint();
        QCOMPARE(failed.count(), 1);
        QVERIFY2(!failed[0][0].toString().isEmpty(), "the message says what failed");
        QVERIFY(model->hasFailed());
        const QImage img = grid->grab().toImage();
        for (int c = Name; c <= Flag; ++c) {   // row 1: row 0 holds the current cell
            QCOMPARE(corner(img, 1, c), QColor(0xE7, 0xE7, 0xE7));
            QCOMPARE(pixels(img, 1, c, Qt::black, 150), 0);
        }
        QCOMPARE(model->index(0, Name).data().toString(), QString());
        QCOMPARE(failed.count(), 1);

        other.exec(QStringLiteral("rollback"));
        cursor->open();
        QVERIFY(!model->hasFailed());
        QCOMPARE(model->index(0, Name).data().toString(), QStringLiteral("明死"));
        QCOMPARE(failed.count(), 1);
    }

    void reopeningShowsTheNewRowsFromTheTop()
    {
        cursor->last();
        QVERIFY(grid->topRow() > 0);
        cursor->setSql(QStringLiteral("select * from tName where Name like ?"), {QStringLiteral("山1%")});
        cursor->open();
        QCOMPARE(model->rowCount(), 11);
        QCOMPARE(grid->topRow(), 0);
        QCOMPARE(model->index(0, Name).data().toString(), QStringLiteral("山1"));
    }
};

JIAMING_TEST_MAIN(NameGridTest)
#include "tst_namegrid.moc"
