// How the name grid paints its cells: marks, colours, places.
#include "list/namecelldelegate.h"
#include "support/testmain.h"

#include <QTest>

using list::CellInput;
using list::CellStyle;
using Place = CellStyle::Place;

// Registers Place so that it can be a column of the data table and compared with QTEST.
Q_DECLARE_METATYPE(Place)

class CellStyleTest : public QObject {
    Q_OBJECT
    QPalette palette;

private slots:
    void initTestCase()
    {
        // Only the active group is set; the rows' sel and selText repeat these colours, so a
        // current, focused cell is expected to take them from the palette.
        palette.setColor(QPalette::Active, QPalette::Highlight, QColor(0x00, 0x00, 0x80));
        palette.setColor(QPalette::Active, QPalette::HighlightedText, QColor(0xFF, 0xFF, 0xFE));
    }

    void styles_data()
    {
        QTest::addColumn<QVariant>("flag");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("current");
        QTest::addColumn<bool>("focused");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<QColor>("foreground");
        QTest::addColumn<QString>("text");
        QTest::addColumn<Place>("place");
        // The current cell of a marked row stays yellow and readable: dark
        // text, framed in the selection's colour.
        QTest::addColumn<QColor>("frame");

        const QColor grey(0xE7, 0xE7, 0xE7), yellow(0xFF, 0xFF, 0), blue(0, 0, 0xFF), red(0xFF, 0, 0);
        const QColor black(Qt::black), sel(0, 0, 0x80), selText(0xFF, 0xFF, 0xFE);
        // t and f are the ints 1 and 0, and null is an invalid QVariant, as an empty Flag or xiong
        // reads from the table.
        const QVariant t(1), f(0), null;
        // clang-format off
        QTest::newRow("plain text")            << f << "Name"  << QVariant("明华") << false << false << grey   << black   << "明华"  << Place::Left << QColor();
        QTest::newRow("plain number")          << f << "strokes" << QVariant(14)   << false << false << grey   << black   << "14"    << Place::Right << QColor();
        QTest::newRow("unmarked Flag")         << f << "Flag"  << f                << false << false << grey   << black   << "False" << Place::Left << QColor();
        QTest::newRow("marked: any column")    << t << "PY"    << QVariant("míng") << false << false << yellow << black   << "míng"  << Place::Left << QColor();
        QTest::newRow("marked: Flag column")   << t << "Flag"  << t                << false << false << yellow << blue    << "选中"  << Place::Mark << QColor();
        QTest::newRow("unlucky 1")             << f << "xiong" << QVariant(1)      << false << false << grey   << red     << "凶"    << Place::Mark << QColor();
        QTest::newRow("unlucky 2")             << f << "xiong" << QVariant(2)      << false << false << grey   << red     << "凶"    << Place::Mark << QColor();
        QTest::newRow("unlucky on marked row") << t << "xiong" << QVariant(1)      << false << false << yellow << red     << "凶"    << Place::Mark << QColor();
        QTest::newRow("lucky shows 0")         << f << "xiong" << QVariant(0)      << false << false << grey   << black   << "0"     << Place::Right << QColor();
        QTest::newRow("null xiong shows nothing") << f << "xiong" << null          << false << false << grey   << black   << ""      << Place::Right << QColor();
        // With a null Flag the row is not yellow, and xiong 2 shows as the plain number "2",
        // right-aligned, in black rather than as the red 凶 mark.
        QTest::newRow("null Flag: no yellow")  << null << "xiong" << QVariant(2)   << false << false << grey   << black   << "2"     << Place::Right << QColor();
        QTest::newRow("null Flag: Flag cell")  << null << "Flag" << null           << false << false << grey   << black   << ""      << Place::Left << QColor();
        QTest::newRow("current, focused")      << f << "Name"  << QVariant("明")   << true  << true  << sel    << selText << "明"    << Place::Left << QColor();
        QTest::newRow("current, unfocused")    << f << "Name"  << QVariant("明")   << true  << false << grey   << black   << "明"    << Place::Left << QColor();
        QTest::newRow("current marked, focused") << t << "Name" << QVariant("明")  << true  << true  << yellow << black   << "明"    << Place::Left << sel;
        QTest::newRow("current mark keeps blue") << t << "Flag" << t               << true  << true  << yellow << blue    << "选中"  << Place::Mark << sel;
        // cellStyle matches "Flag" exactly, so a lower-case "flag" column gets no mark and shows
        // the text "True", built below with a case-insensitive match.
        QTest::newRow("field names are exact") << t << "flag"  << t                << false << false << yellow << black   << "True"  << Place::Left << QColor();
        // clang-format on
    }
    void styles()
    {
        QFETCH(QVariant, flag);
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        CellInput in;
        in.flag = flag;
        in.field = field;
        in.value = value;
        // An int value counts as a number, and is placed right, everywhere except in the Flag
        // column, whatever its case.
        const bool number = value.typeId() == QMetaType::Int && field != QLatin1String("Flag") && field != QLatin1String("flag");
        // Builds the text the way the grid shows it: a Flag cell reads "True" or "False" and is
        // empty when null; every other cell reads its value's string.
        in.text = field.compare(QLatin1String("Flag"), Qt::CaseInsensitive) == 0
            ? (value.isNull() ? QString() : value.toInt() ? QStringLiteral("True") : QStringLiteral("False"))
            : value.toString();
        // xiong is always right-aligned, even when null, which is why "null xiong shows nothing"
        // expects Place::Right.
        in.alignment = number || (field == QLatin1String("xiong")) ? Qt::AlignRight : Qt::AlignLeft;
        QFETCH(bool, current);
        QFETCH(bool, focused);
        in.current = current;
        in.focused = focused;
        const CellStyle s = list::cellStyle(in, palette);
        QTEST(s.background, "background");
        QTEST(s.foreground, "foreground");
        QTEST(s.text, "text");
        QTEST(s.place, "place");
        // An invalid QColor means no frame; only the current cell of a marked row, when focused,
        // is framed in the selection colour.
        QTEST(s.frame, "frame");
    }
};

JIAMING_TEST_MAIN(CellStyleTest)
#include "tst_cellstyle.moc"
