// The details of a name: full name, pinyin, tones, elements, strokes, the
// unlucky mark and the remarks of its characters.
#include "db/query.h"
#include "list/details.h"
#include "names.h"
#include "support/fixtures.h"
#include "support/testmain.h"

#include <QTest>

namespace {

// The window's boxes as the details leave them.
struct FakeView : list::DetailsView {
    // The typed surname the details read back through surnameText; surnameBoxAsTyped replaces it
    // to show that the full name uses the typed text.
    QString surname = QStringLiteral("张");
    // Six boxes, one per Box value, each starting as "old", so a box the details never set can be
    // told apart from one set to empty text; setBox indexes this list by the Box value.
    QStringList boxes = QStringList(6, QStringLiteral("old"));
    // One line is already there, so a test can see whether clearRemarks ran: the line is still
    // present when the details stop before the remarks.
    QStringList remarks{QStringLiteral("分析")};

    QString surnameText() const override { return surname; }
    void setBox(Box box, const QString& text) override { boxes[box] = text; }
    void clearRemarks() override { remarks.clear(); }
    void addRemark(const QString& line) override { remarks << line; }
};

// The surname profile the details join in front of the name. With a name of pinyin mínghuá, tones
// 22, elements 火水 and 14 strokes it gives zhāngmínghuá, 122, 火火水 and 7 + 14 = 21.
generate::SurnameProfile zhang()
{
    generate::SurnameProfile p;
    p.Word = QStringLiteral("张");
    p.PY = QStringLiteral("zhāng");
    p.YD = QStringLiteral("1");
    p.strokes = QStringLiteral("7");
    p.wuxing = QStringLiteral("火");
    p.xiong = QStringLiteral("0");
    return p;
}

// Gives the remark of the nth dictionary row whose word matches, counting from 0. seen grows only
// on matches, so nth 1 skips the first matching row; a word with fewer rows gives a null QString.
QString remarkOf(const QString& word, int nth = 0)
{
    int seen = 0;
    for (const fixtures::Char& c : fixtures::smallDictionary())
        if (c.word == word && seen++ == nth)
            return c.remark;
    return QString();
}

} // namespace

class DetailsTest : public QObject {
    Q_OBJECT
    fixtures::ProgramFolder folder;
    // Reopened on the same folder's data file before every test function and closed after it, so
    // rows written for one data row are still there for the next.
    db::Database d;

    // Shows the details of the one row of tName.
    FakeView detailsOf(const names::Row& row, const generate::SurnameProfile& profile = zhang())
    {
        // names::fill writes this single row into tName, and the list query reads it back as its
        // only record, which showDetails takes as current.
        names::fill(d, {row});
        // Two queries on the one database: the first is the name list, and the second is handed to
        // showDetails for the dictionary lookups.
        db::Query list(d), remarks(d);
        list.setSql(QStringLiteral("select * from tName "));
        list.open();
        FakeView view;
        list::showDetails(list, remarks, profile, view);
        return view;
    }

private slots:
    void init()
    {
        d.setPath(folder.dataFile());
        d.open();
    }
    void cleanup() { d.close(); }

    void twoCharacterName()
    {
        const FakeView v = detailsOf({"明华", "mínghuá", "22", "minghua", "火水", 14, "男", 0, "00", false});
        // Each box joins the surname's part with the name's: 张 + 明华, zhāng + mínghuá, 1 + 22, 火 +
        // 火水, and strokes 7 + 14 = 21. The mark is empty because both unlucky values are 0.
        QCOMPARE(v.boxes, (QStringList{"张明华", "zhāngmínghuá", "122", "火火水", "21", ""}));
        // One remark line per character, the first character's line before the last one's.
        QCOMPARE(v.remarks, (QStringList{remarkOf("明"), remarkOf("华")}));
    }

    // Each case: the name's characters and the remarks shown, one line per
    // dictionary row of the first and last character, in the dictionary's
    // order.
    void remarks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("one character") << "明" << QStringList{remarkOf("明")};
        QTest::newRow("in dictionary order") << "华明" << QStringList{remarkOf("明"), remarkOf("华")};
        // Equal first and last characters are looked up only once.
        QTest::newRow("equal characters once") << "婷婷" << QStringList{remarkOf("婷")};
        // Each dictionary row of 强 gives its own line, in the dictionary's order.
        QTest::newRow("a character of two rows") << "强山" << QStringList{remarkOf("强"), remarkOf("强", 1), remarkOf("山")};
        QTest::newRow("not in the dictionary") << "龘" << QStringList{};
        // Only the first and last characters are looked up, so 山 in the middle adds nothing.
        QTest::newRow("middle of three not looked up") << "明山华" << QStringList{remarkOf("明"), remarkOf("华")};
        // 𠀀 takes two UTF-16 units. The test expects it to be looked up as one character and
        // matched with the row that remarks() inserts.
        QTest::newRow("outside the basic plane") << "𠀀明" << QStringList{remarkOf("明"), "plane two"};
        // A row whose remark is null still gives a line, which is empty.
        QTest::newRow("null remark is an empty line") << "畾" << QStringList{""};
    }
    void remarks()
    {
        QFETCH(QString, name);
        // The data file outlives each data row of this test, so deleting first keeps each of the
        // two added rows present exactly once.
        d.exec(QStringLiteral("delete from tWord where Word in ('𠀀', '畾')"));
        d.exec(QStringLiteral("insert into tWord(Word, PY1, remark) values('𠀀', 'x', 'plane two'), ('畾', 'lei', null)"));
        // Only the name matters here: the other text fields are empty, strokes are 1 and the
        // unlucky value is 0.
        const FakeView v = detailsOf({name, "", "", "", "", 1, "", 0, "", false});
        QCOMPARE(v.boxes[list::DetailsView::FullName], QStringLiteral("张") + name);
        QTEST(v.remarks, "expected");
    }

    // Each case: the name's strokes and unlucky value, the surname's stroke
    // text and unlucky text; the strokes and the mark shown.
    void strokesAndMark_data()
    {
        QTest::addColumn<QVariant>("strokes");
        QTest::addColumn<QVariant>("xiong");
        QTest::addColumn<QString>("surnameStrokes");
        QTest::addColumn<QString>("surnameXiong");
        QTest::addColumn<QString>("shownStrokes");
        QTest::addColumn<QString>("mark");
        const QString mark = list::unluckyMark;
        QTest::newRow("plain") << QVariant(14) << QVariant(0) << "7" << "0" << "21" << "";
        // A null name stroke count is taken as 0, so 7 + 0 = 7.
        QTest::newRow("null strokes count 0") << QVariant() << QVariant(0) << "7" << "0" << "7" << "";
        // An empty surname stroke text adds nothing, so 14 is shown alone.
        QTest::newRow("no surname strokes yet") << QVariant(14) << QVariant(0) << "" << "" << "14" << "";
        QTest::newRow("name unlucky") << QVariant(14) << QVariant(1) << "7" << "0" << "21" << mark;
        // Any non-zero unlucky value of the name sets the mark, 2 as well as 1.
        QTest::newRow("both characters unlucky") << QVariant(14) << QVariant(2) << "7" << "0" << "21" << mark;
        QTest::newRow("surname unlucky") << QVariant(14) << QVariant(0) << "7" << "1" << "21" << mark;
        // Surname strokes of 15 plus the name's 14 give 29. The unlucky text 01 is checked
        // character by character, so the second character's 1 sets the mark.
        QTest::newRow("second surname character unlucky") << QVariant(14) << QVariant(0) << "15" << "01" << "29" << mark;
        QTest::newRow("two acceptable surname characters") << QVariant(14) << QVariant(0) << "15" << "00" << "29" << "";
        // A null unlucky value counts as not unlucky.
        QTest::newRow("null unlucky value") << QVariant(14) << QVariant() << "7" << "0" << "21" << "";
    }
    void strokesAndMark()
    {
        QFETCH(QVariant, strokes);
        QFETCH(QVariant, xiong);
        generate::SurnameProfile p = zhang();
        QFETCH(QString, surnameStrokes);
        QFETCH(QString, surnameXiong);
        p.strokes = surnameStrokes;
        p.xiong = surnameXiong;
        const FakeView v = detailsOf({"明", "míng", "2", "ming", "火", strokes, "", xiong, "0", false}, p);
        QTEST(v.boxes[list::DetailsView::Strokes], "shownStrokes");
        QTEST(v.boxes[list::DetailsView::Unlucky], "mark");
    }

    // A step that fails ends the details without a word; what it had set
    // stays, the rest keeps the old text.
    void failureStopsSilently_data()
    {
        QTest::addColumn<QString>("surnameStrokes");
        QTest::addColumn<QVariant>("nameStrokes");
        QTest::addColumn<bool>("dropDictionary");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QStringList>("remarks");
        const QStringList untouched(6, QStringLiteral("old"));
        // With surname strokes that are not a number, the first four boxes are already filled. The
        // strokes box and the mark keep their old text, and the remarks are not cleared.
        QTest::newRow("surname strokes not a number")
            << "7画" << QVariant(8) << false << QStringList{"张明", "zhāngmíng", "12", "火火", "old", "old"}
            << QStringList{"分析"};
        QTest::newRow("negative surname strokes") << "-7" << QVariant(8) << false
                                                  << QStringList{"张明", "zhāngmíng", "12", "火火", "old", "old"}
                                                  << QStringList{"分析"};
        // A name stroke count that is not a number leaves every box and the remark list as they
        // were.
        QTest::newRow("name strokes not a number") << "7" << QVariant("many") << false << untouched << QStringList{"分析"};
        // Without the dictionary table, all six boxes are filled and the remarks are cleared, but
        // no line is added.
        QTest::newRow("remarks cannot be read") << "7" << QVariant(8) << true
                                                << QStringList{"张明", "zhāngmíng", "12", "火火", "15", ""} << QStringList{};
    }
    void failureStopsSilently()
    {
        QFETCH(QString, surnameStrokes);
        QFETCH(QVariant, nameStrokes);
        QFETCH(bool, dropDictionary);
        generate::SurnameProfile p = zhang();
        p.strokes = surnameStrokes;
        // Renaming tWord makes the remark lookup fail. It is renamed back right after the details,
        // because the same data file serves the data rows that follow.
        if (dropDictionary)
            d.exec(QStringLiteral("alter table tWord rename to tWordAway"));
        const FakeView v = detailsOf({"明", "míng", "2", "ming", "火", nameStrokes, "", 0, "0", false}, p);
        if (dropDictionary)
            d.exec(QStringLiteral("alter table tWordAway rename to tWord"));
        QTEST(v.boxes, "boxes");
        QTEST(v.remarks, "remarks");
    }

    void nothingPastTheEnd()
    {
        // Two rows, so that stepping back from past the end lands on a real row.
        names::fill(d, {names::named("明华"), names::named("婷芳")});
        db::Query list(d), remarks(d);
        list.setSql(QStringLiteral("select * from tName "));
        list.open();
        // last() leaves the query where showDetails finds no current row, as the unchanged boxes
        // show.
        list.last();
        FakeView v;
        list::showDetails(list, remarks, zhang(), v);
        QCOMPARE(v.boxes, QStringList(6, QStringLiteral("old")));
        list.prior();
        // The same view is reused: after one step back, the details overwrite the old text.
        list::showDetails(list, remarks, zhang(), v);
        QCOMPARE(v.boxes[0], QStringLiteral("张明华"));

        // This query is never given SQL nor opened, and the details leave the view untouched.
        db::Query closed(d);
        FakeView untouched;
        list::showDetails(closed, remarks, zhang(), untouched);
        QCOMPARE(untouched.boxes, QStringList(6, QStringLiteral("old")));
    }

    void surnameBoxAsTyped()
    {
        FakeView v;
        // A two-character surname typed in the window.
        v.surname = QStringLiteral("欧阳");
        names::fill(d, {names::named("明", "ming")});
        db::Query list(d), remarks(d);
        list.setSql(QStringLiteral("select * from tName "));
        list.open();
        list::showDetails(list, remarks, zhang(), v);
        QCOMPARE(v.boxes[list::DetailsView::FullName], QStringLiteral("欧阳明"));
        // The pinyin still comes from the profile, zhāng, not from what was typed, while the full
        // name takes the typed 欧阳.
        QCOMPARE(v.boxes[list::DetailsView::Pinyin], QStringLiteral("zhāngming"));
    }
};

JIAMING_TEST_MAIN(DetailsTest)
#include "tst_details.moc"
