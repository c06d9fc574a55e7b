// What the parent sets for the runs besides the old boxes, in the real
// window on a copy of the built data file: 一字固定 (a generation character
// in a chosen place, for each of the three runs; bad input refused before
// the run; kept in jiaming.ini) and the elements 生辰分字 hands over as a
// preference (the boxes 去X left alone, the line on the window, the run's
// best names, clearing, kept in jiaming.ini).
#include "app/analysispage.h"
#include "app/birthdialog.h"
#include "app/spinedit.h"
#include "app/usersettings.h"
#include "db/query.h"
#include "support/builtdata.h"
#include "support/testmain.h"
#include "support/testpaths.h"
#include "support/windowfixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

using app::MessageBox;

namespace runchoice {

// The window on a copy of the built data file in `folder`, with books of
// 南唐二主词 (a small book) for "诗词取名" and 张 as the surname.
struct ChoiceWindow {
    std::unique_ptr<app::TFName> window;

    explicit ChoiceWindow(const fixtures::ProgramFolder& folder)
    {
        MessageBox::setTestMode(true);
        web::BrowserPane::setOffline(true);
        window = std::make_unique<app::TFName>(app::AppPaths{folder.path(), folder.programFile()});
        window->suiEdit1->setText(QStringLiteral("张"));
    }
    app::TFName* operator->() const { return window.get(); }
    QStringList names(const QString& sql = QStringLiteral("select Name||'|'||YD||'|'||wuxing from tName")) const
    {
        return fixtures::rows(window->adoConnData, sql);
    }
};

// A program folder with a copy of `data` (the built data file unless
// named).
struct Folder : fixtures::ProgramFolder {
    explicit Folder(const QString& data = QStringLiteral(DICT_DATA_FILE)) : ProgramFolder(false)
    {
        if (!fixtures::copyWritable(data, dataFile()))
            qFatal("cannot copy the data file");
        if (!fixtures::writeAll(path() + QStringLiteral("/jiaming.ini"), "[poetry]\nbooks = nantang\n"))
            qFatal("cannot write jiaming.ini");
    }
    QString ini() const { return app::AppPaths{path(), programFile()}.settingsFile(); }
};

enum class Run { Tones, Any, Poems };

void start(const ChoiceWindow& w, Run run)
{
    switch (run) {
    case Run::Tones: w->suiButton1->click(); break;
    case Run::Any: w->suiButton4->click(); break;
    case Run::Poems: w->poetryButton->click(); break;
    }
}

// The window on the data file in `folder`, 张 as the surname.
std::unique_ptr<app::TFName> openWindow(const fixtures::ProgramFolder& folder)
{
    MessageBox::setTestMode(true);
    web::BrowserPane::setOffline(true);
    auto w = std::make_unique<app::TFName>(app::AppPaths{folder.path(), folder.programFile()});
    w->suiEdit1->setText(QStringLiteral("张"));
    return w;
}

// The exclusion boxes 去凶 … 去土 as "100000000".
QString boxesOf(const app::TFName& w)
{
    QString s;
    for (QCheckBox* b : {w.CheckBox2, w.CheckBox3, w.CheckBox4, w.CheckBox5, w.CheckBox6, w.CheckBox7, w.CheckBox8,
                         w.CheckBox9, w.CheckBox10})
        s += b->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
    return s;
}

// "任意组合", then the elements of the three best names.
QStringList bestAfterARun(app::TFName& w)
{
    w.suiButton4->click();
    MessageBox::takeShown();
    return fixtures::rows(w.adoConnData, QStringLiteral("select wuxing from tName order by score desc, Name limit 3"));
}

// 生辰分字 from the window's button: a birth time, then only `element`
// ticked as the element names should bring, and "按此选字".
void preferByTheDialog(app::TFName& w, QChar element)
{
    w.suiButton8->click();
    auto* d = w.findChild<app::BirthDialog*>();
    QVERIFY(d);
    d->gregorianButton->click();
    d->yearBox->setValue(2024);
    d->monthBox->setCurrentIndex(1);
    d->dayBox->setCurrentIndex(3);
    d->timeEdit->setText(QStringLiteral("16:35"));
    QVERIFY(d->compute());
    for (analysis::Element e : analysis::allElements)
        d->elementBoxes[int(e)]->setChecked(analysis::elementChar(e) == element);
    d->applyButton->click();
    QTRY_VERIFY(!w.findChild<app::BirthDialog*>());
}

} // namespace runchoice

using namespace runchoice;

class RunChoiceTest : public QObject {
    Q_OBJECT

    // The built data file with a quarter of the common characters alone
    // (every fourth row of level 1, and the surname and the fixed character):
    // with the character fixed in the second place a run takes a statement
    // for every first character the boxes leave. A run of the dictionary's
    // characters still makes well over a hundred names, one of poems a dozen.
    std::unique_ptr<fixtures::BuiltDataFile> common_;

private slots:
    void initTestCase()
    {
        MessageBox::setTestMode(true);
        common_ = std::make_unique<fixtures::BuiltDataFile>();
        common_->keepWords(QStringLiteral("level = 1 and (ID % 4 = 0 or Word in ('春', '张'))"));
    }
    void cleanupTestCase() { common_.reset(); }
    void init() { MessageBox::takeShown(); }

    // Every name of each run is two characters with 春 in its place, also
    // with "选择字数" at 1; the tone box of that place is ignored (it holds
    // no tone at all), the other one still chooses the free character, and
    // "去凶" and "去木" still leave free characters out, but not 春 (木),
    // the family's choice.
    void fixedCharacterInEveryName_data()
    {
        QTest::addColumn<int>("run");
        QTest::addColumn<int>("place");   // 0 第一字, 1 第二字
        for (const auto& [run, name] : {std::pair{Run::Tones, "生成名子"}, {Run::Any, "任意组合"}, {Run::Poems, "诗词取名"}}) {
            QTest::addRow("%s, 第一字", name) << int(run) << 0;
            QTest::addRow("%s, 第二字", name) << int(run) << 1;
        }
    }
    void fixedCharacterInEveryName()
    {
        QFETCH(int, run);
        QFETCH(int, place);
        Folder folder(common_->path());
        ChoiceWindow w(folder);
        w->suiSpinEdit1->setValue(1);
        (place == 0 ? w->suiComboBox1 : w->suiComboBox2)->setEditText(QStringLiteral("？"));
        (place == 0 ? w->suiComboBox2 : w->suiComboBox1)->setEditText(QStringLiteral("2"));
        w->CheckBox7->setChecked(true);   // 去木
        w->fixedEdit->setText(QStringLiteral(" 春 "));
        w->fixedPlaceBox->setCurrentIndex(place);
        start(w, Run(run));
        const auto shown = MessageBox::takeShown();
        QVERIFY2(shown.size() == 1, qPrintable(shown.value(shown.size() - 1).text));   // the question alone
        QCOMPARE(shown[0].kind, MessageBox::Kind::Question);

        const QStringList names = w.names();
        QVERIFY2(names.size() > (Run(run) == Run::Poems ? 5 : 100), qPrintable(QString::number(names.size())));
        const int free = 1 - place;
        for (const QString& row : names) {
            const QStringList v = row.split(QLatin1Char('|'));
            const QList<uint> name = v[0].toUcs4();
            QVERIFY2(name.size() == 2 && name[place] == U'春', qPrintable(row));
            if (Run(run) == Run::Tones)
                QVERIFY2(v[1].at(free) == QLatin1Char('2'), qPrintable(row));
            QVERIFY2(v[2].size() == 2 && v[2].at(free) != QChar(u'木'), qPrintable(row));
        }
        // The free characters that 去凶 leaves out: none of them.
        QCOMPARE(w->adoConnData
                     .scalar(QStringLiteral("select count(*) from tName n join tWord t on t.Word=substr(n.Name, ?, 1) "
                                            "where t.xiong='1'"),
                             {free + 1})
                     .toInt(),
                 0);
        // The list shows the run's names.
        QCOMPARE(w->ADOQuery2->recordCount(), names.size());
    }

    // A box that holds no one character of the dictionary: one message
    // before the question, for each of the runs, and the list as it was.
    void badFixedCharacter_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("told");
        QTest::newRow("two characters") << "春明" << "只能填一个汉字";
        QTest::newRow("Latin letter") << "a" << "不是汉字";
        QTest::newRow("digit") << "3" << "不是汉字";
        QTest::newRow("not in the dictionary") << "龘" << "字典里没有“龘”";
        QTest::newRow("outside the basic plane, not in the dictionary") << "𠀀" << "字典里没有“𠀀”";
    }
    void badFixedCharacter()
    {
        QFETCH(QString, typed);
        QFETCH(QString, told);
        Folder folder;
        ChoiceWindow w(folder);
        w->adoConnData.exec(QStringLiteral("insert into tName(Name) values('旧名')"));
        w->fixedEdit->setText(typed);
        for (Run run : {Run::Tones, Run::Any, Run::Poems}) {
            start(w, run);
            const auto shown = MessageBox::takeShown();
            QCOMPARE(shown.size(), 1);
            QCOMPARE(shown[0].kind, MessageBox::Kind::Information);
            QVERIFY2(shown[0].text.contains(told), qPrintable(shown[0].text));
            QCOMPARE(w.names(QStringLiteral("select Name from tName")), QStringList{"旧名"});
            QVERIFY(w->suiButton1->isEnabled() && w->poetryButton->isEnabled());
        }
    }

    // The character and its place are there at the next start, beside what
    // jiaming.ini held; emptied, nothing is fixed at the next start.
    void fixedKeptAcrossRestart()
    {
        Folder folder;
        {
            ChoiceWindow w(folder);
            QCOMPARE(w->fixedEdit->accessibleName(), QStringLiteral("一字固定"));
            QVERIFY(w->fixedPlaceBox->accessibleName().startsWith(QStringLiteral("一字固定")));
            w->fixedEdit->setText(QStringLiteral("德"));
            QTest::keyClick(w->fixedEdit, Qt::Key_Return);
            w->fixedPlaceBox->setCurrentIndex(1);
        }
        QVERIFY(fixtures::readAll(folder.ini()).startsWith("[poetry]\nbooks = nantang\n"));
        {
            ChoiceWindow w(folder);
            QCOMPARE(w->fixedEdit->text(), QStringLiteral("德"));
            QCOMPARE(w->fixedPlaceBox->currentText(), QStringLiteral("第二字"));
            w->fixedEdit->clear();
            emit w->fixedEdit->editingFinished();
        }
        ChoiceWindow w(folder);
        QVERIFY(w->fixedEdit->text().isEmpty());
        QVERIFY(MessageBox::takeShown().isEmpty());
    }

    // "按此选字" (the default way): the boxes 去X stay as they were, the line
    // says the choice, the page "五格" too, and the next run's best names
    // bring the element (fire, which none of the best names brings without
    // it); "清除" takes it all back. Both are kept across a restart.
    void birthPreference()
    {
        Folder folder;
        auto w = openWindow(folder);
        // A run of a few thousand names: every name 春 and one character.
        w->fixedEdit->setText(QStringLiteral("春"));
        emit w->fixedEdit->editingFinished();
        const QString boxes = boxesOf(*w);
        const QStringList plain = bestAfterARun(*w);
        QVERIFY2(!plain.join(QString()).contains(QStringLiteral("火")), qPrintable(plain.join(QLatin1Char(' '))));
        QVERIFY(!w->birthLine->isVisibleTo(w.get()) && !w->birthClearButton->isVisibleTo(w.get()));

        preferByTheDialog(*w, QChar(u'火'));
        QCOMPARE(boxesOf(*w), boxes);
        QVERIFY(MessageBox::takeShown().isEmpty());
        QVERIFY(w->birthLine->isVisibleTo(w.get()) && w->birthClearButton->isVisibleTo(w.get()));
        const QString line = w->birthLine->accessibleName();
        QVERIFY2(line.startsWith(QStringLiteral("按生辰：喜 火；忌 ")), qPrintable(line));
        QCOMPARE(w->birthLine->text(), line);   // short enough to show whole
        QVERIFY(!w->birthClearButton->accessibleName().isEmpty());
        const auto* pageLine = w->analysisPage->findChild<QLabel*>(QStringLiteral("analysisChosenElements"));
        QVERIFY2(pageLine->text().contains(QStringLiteral("喜 火")), qPrintable(pageLine->text()));
        for (const QString& elements : bestAfterARun(*w))
            QVERIFY2(elements.contains(QStringLiteral("火")), qPrintable(elements));
        QCOMPARE(boxesOf(*w), boxes);
        // Opened again, the dialog shows the choice the window holds.
        w->suiButton8->click();
        auto* d = w->findChild<app::BirthDialog*>();
        QVERIFY(d);
        QCOMPARE(d->chosen().text(), QStringLiteral("火"));
        QVERIFY(d->preferButton->isChecked());
        d->closeButton->click();
        QTRY_VERIFY(!w->findChild<app::BirthDialog*>());

        // Kept: the next start shows it and its runs weigh it.
        w.reset();
        w = openWindow(folder);
        QCOMPARE(w->birthLine->accessibleName(), line);
        QVERIFY(w->birthLine->isVisibleTo(w.get()));
        QVERIFY(bestAfterARun(*w).join(QString()).contains(QStringLiteral("火")));

        w->birthClearButton->click();
        QVERIFY(!w->birthLine->isVisibleTo(w.get()) && !w->birthClearButton->isVisibleTo(w.get()));
        QVERIFY(!w->analysisPage->findChild<QLabel*>(QStringLiteral("analysisChosenElements"))
                     ->text()
                     .contains(QStringLiteral("喜")));
        QCOMPARE(bestAfterARun(*w), plain);
        QCOMPARE(boxesOf(*w), boxes);
        w.reset();
        w = openWindow(folder);
        QVERIFY(!w->birthLine->isVisibleTo(w.get()));
        QCOMPARE(bestAfterARun(*w), plain);
        QVERIFY(MessageBox::takeShown().isEmpty());
    }

    // The strict way ticks the boxes, and a start with it kept ticks them
    // again, so that the line and the boxes agree.
    void strictChoiceKept()
    {
        fixtures::ProgramFolder folder;
        {
            auto w = openWindow(folder);
            w->suiButton8->click();
            auto* d = w->findChild<app::BirthDialog*>();
            QVERIFY(d);
            d->yearBox->setValue(2024);
            d->timeEdit->setText(QStringLiteral("16:35"));
            QVERIFY(d->compute());
            for (analysis::Element e : analysis::allElements)
                d->elementBoxes[int(e)]->setChecked(e == analysis::Element::Water);
            d->strictButton->click();
            d->applyButton->click();
            QCOMPARE(boxesOf(*w), QStringLiteral("100011011"));
            QCOMPARE(w->birthLine->text(), QStringLiteral("按生辰：只留 水"));
            QCOMPARE(MessageBox::takeShown().size(), 1);   // what the boxes became
        }
        auto w = openWindow(folder);
        QCOMPARE(boxesOf(*w), QStringLiteral("100011011"));
        QCOMPARE(w->birthLine->text(), QStringLiteral("按生辰：只留 水"));
        QVERIFY(MessageBox::takeShown().isEmpty());
    }
};

JIAMING_TEST_MAIN(RunChoiceTest)
#include "tst_runchoice.moc"
