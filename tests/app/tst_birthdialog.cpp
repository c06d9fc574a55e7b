// 生辰分字 in the window: the dialog opened by its button, the chart it
// shows, bad input, the birth time remembered in the settings file, and the
// element boxes that "按此选字" sets.
#include "app/birthdialog.h"
#include "support/windowfixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QTimeEdit>

using app::BirthDialog;
using app::MessageBox;
using fixtures::WindowFixture;

namespace {

// The exclusion boxes 去凶 … 去土 (CheckBox2 … CheckBox10) as "100000000".
QString boxesOf(const WindowFixture& f)
{
    QString s;
    for (QCheckBox* b : {f->CheckBox2, f->CheckBox3, f->CheckBox4, f->CheckBox5, f->CheckBox6, f->CheckBox7,
                         f->CheckBox8, f->CheckBox9, f->CheckBox10})
        s += b->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
    return s;
}
void setBoxes(const WindowFixture& f, const QString& s)
{
    const QList<QCheckBox*> boxes{f->CheckBox2, f->CheckBox3, f->CheckBox4, f->CheckBox5, f->CheckBox6,
                                  f->CheckBox7, f->CheckBox8, f->CheckBox9, f->CheckBox10};
    for (int i = 0; i < boxes.size(); ++i)
        boxes[i]->setChecked(s[i] == QLatin1Char('1'));
}

BirthDialog* openDialog(const WindowFixture& f)
{
    f->suiButton8->click();
    return f->findChild<BirthDialog*>();
}

// Fills the dialog: "2024-02-04 16:35", "农历2023-闰2-11 14:20", no time: hour unknown.
void enter(BirthDialog* d, const QString& birth, const QString& longitude = QString())
{
    QString t = birth;
    const bool lunar = t.startsWith(QStringLiteral("农历"));
    (lunar ? d->lunarButton : d->gregorianButton)->click();
    if (lunar)
        t = t.mid(2);
    const QStringList parts = t.split(QLatin1Char(' '));
    const QStringList ymd = parts[0].split(QLatin1Char('-'));
    d->yearBox->setValue(ymd[0].toInt());
    QString month = ymd[1];
    d->leapBox->setChecked(month.startsWith(QStringLiteral("闰")));
    month.remove(QStringLiteral("闰"));
    d->monthBox->setCurrentIndex(month.toInt() - 1);
    d->dayBox->setCurrentIndex(ymd[2].toInt() - 1);
    d->hourUnknownBox->setChecked(parts.size() < 2);
    if (parts.size() > 1)
        d->timeEdit->setTime(QTime::fromString(parts[1], QStringLiteral("HH:mm")));
    d->longitudeEdit->setText(longitude);
}

QString pillarsShown(BirthDialog* d)
{
    QStringList p;
    for (QLabel* l : d->pillarLabels)
        p << l->text();
    return p.join(QLatin1Char(' '));
}

} // namespace

class BirthDialogTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { MessageBox::setTestMode(true); }
    void init() { MessageBox::takeShown(); }

    // Without the analysis site's address the button opens the dialog, once.
    void buttonOpensTheDialog()
    {
        WindowFixture f;
        BirthDialog* d = openDialog(f);
        QVERIFY(d);
        QVERIFY(d->isVisible());
        QCOMPARE(d->windowTitle(), QStringLiteral("生辰分字"));
        openDialog(f);
        QCOMPARE(f->findChildren<BirthDialog*>().size(), 1);
        QCOMPARE(MessageBox::takeShown().size(), 0);
    }

    // An address written wrongly is reported like the other commands'.
    void wrongAddressIsReported()
    {
        WindowFixture f;
        QVERIFY(fixtures::writeAll(f->paths().settingsFile(), "[hosts]\nanalysis=ftp://a.example/x\n"));
        QVERIFY(!openDialog(f));
        const auto shown = MessageBox::takeShown();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown[0].text.contains(QStringLiteral("analysis=")), qPrintable(shown[0].text));
    }

    void chart()
    {
        WindowFixture f;
        BirthDialog* d = openDialog(f);
        enter(d, QStringLiteral("2024-02-04 16:35"));
        QVERIFY(d->compute());
        QCOMPARE(pillarsShown(d), QStringLiteral("甲辰 丙寅 戊戌 庚申"));
        QCOMPARE(d->elementLabels[0]->text(), QStringLiteral("木 土"));
        const QString details = d->detailsLabel->text() + d->notesLabel->text();
        for (const char* part : {"农历：二〇二三年腊月廿五", "生肖：兔", "日主：戊（土）", "金 2　木 2　水 0　火 1　土 3",
                                 "另算含藏干", "金 3　木 3　水 2　火 3　土 5", "缺：水", "属兔；八字按立春换年"})
            QVERIFY2(details.contains(QString::fromUtf8(part)), qPrintable(details));
        QCOMPARE(d->chosen().text(), QStringLiteral("水"));
        QVERIFY(d->proposalLabel->text().contains(QStringLiteral("缺水")));
        QVERIFY(d->applyButton->isEnabled());

        enter(d, QStringLiteral("2024-02-04"));
        QVERIFY(d->compute());
        QCOMPARE(pillarsShown(d), QStringLiteral("癸卯 乙丑 戊戌 —"));
        QCOMPARE(d->elementLabels[3]->text(), QStringLiteral("时辰不详"));
        QVERIFY(d->notesLabel->text().contains(QStringLiteral("16:27 交立春")));

        // No element ticked: nothing to keep, so nothing to apply.
        for (QCheckBox* b : d->elementBoxes)
            b->setChecked(false);
        QVERIFY(!d->applyButton->isEnabled());
    }

    // Switching the calendar shows the same day in the other one.
    void switchCalendar()
    {
        WindowFixture f;
        BirthDialog* d = openDialog(f);
        enter(d, QStringLiteral("2023-04-01 12:00"));
        d->lunarButton->click();
        QCOMPARE(d->yearBox->value(), 2023);
        QCOMPARE(d->monthBox->currentText(), QStringLiteral("二月"));
        QVERIFY(d->leapBox->isChecked());
        QCOMPARE(d->dayBox->currentText(), QStringLiteral("十一"));
        d->gregorianButton->click();
        QCOMPARE(d->monthBox->currentIndex(), 3);
        QCOMPARE(d->dayBox->currentIndex(), 0);
        QVERIFY(!d->leapBox->isEnabled());
    }

    // Bad input: a message in the dialog, no chart, nothing applied, the
    // remembered birth time and the window's boxes unchanged.
    void badInput_data()
    {
        QTest::addColumn<QString>("birth");
        QTest::addColumn<QString>("longitude");
        QTest::addColumn<QString>("message");
        QTest::newRow("30 February") << "2024-02-30 08:00" << "" << "公历2024年2月没有30日：这个月只有 29 天";
        QTest::newRow("year before 1900") << "1899-05-01 08:00" << "" << "年份 1899 超出了范围";
        QTest::newRow("year after 2100") << "2101-05-01" << "" << "年份 2101 超出了范围";
        QTest::newRow("leap month the year has not") << "农历2024-闰6-1 08:00" << "" << "农历2024年没有闰六月";
        QTest::newRow("longitude") << "2024-05-01 08:00" << "东经一百一十六度" << "经度“东经一百一十六度”看不懂";
    }
    void badInput()
    {
        QFETCH(QString, birth);
        QFETCH(QString, longitude);
        WindowFixture f;
        BirthDialog* d = openDialog(f);
        enter(d, QStringLiteral("2024-02-04 16:35"));
        QVERIFY(d->compute());
        const QByteArray remembered = fixtures::readAll(f->paths().settingsFile());
        const QString boxes = boxesOf(f);

        enter(d, birth, longitude);
        QVERIFY(!d->compute());
        QFETCH(QString, message);
        QVERIFY(d->messageLabel->isVisibleTo(d));
        QVERIFY2(d->messageLabel->text().contains(message), qPrintable(d->messageLabel->text()));
        QCOMPARE(pillarsShown(d), QStringLiteral("— — — —"));
        QVERIFY(!d->applyButton->isEnabled());
        d->applyButton->click();
        QCOMPARE(fixtures::readAll(f->paths().settingsFile()), remembered);
        QCOMPARE(boxesOf(f), boxes);
        QVERIFY(f->chosenElements().isEmpty());
        QCOMPARE(MessageBox::takeShown().size(), 0);
    }

    // The last birth time is kept in the settings file, beside the user's
    // own lines, and shown with its chart when the dialog opens again.
    void rememberedBirthTime()
    {
        WindowFixture f;
        const QByteArray own("; my addresses\n[hosts]\nsite=   ; none yet\n");
        QVERIFY(fixtures::writeAll(f->paths().settingsFile(), own));
        BirthDialog* d = openDialog(f);
        QCOMPARE(pillarsShown(d), QStringLiteral("— — — —"));   // nothing remembered yet
        enter(d, QStringLiteral("农历2023-闰2-11 14:20"), QStringLiteral("116°24′"));
        d->ziBox->setCurrentIndex(1);
        QVERIFY(d->compute());
        const QString shown = pillarsShown(d);
        d->closeButton->click();
        QTRY_VERIFY(!f->findChild<BirthDialog*>());

        const QByteArray file = fixtures::readAll(f->paths().settingsFile());
        QVERIFY2(file.startsWith(own + "\n[birth]\n"), file.constData());
        QVERIFY2(file.contains("leap=1\n"), file.constData());

        d = openDialog(f);
        QVERIFY(d->lunarButton->isChecked());
        QCOMPARE(d->yearBox->value(), 2023);
        QCOMPARE(d->monthBox->currentText(), QStringLiteral("二月"));
        QVERIFY(d->leapBox->isChecked());
        QCOMPARE(d->dayBox->currentText(), QStringLiteral("十一"));
        QCOMPARE(d->timeEdit->time(), QTime(14, 20));
        QCOMPARE(d->longitudeEdit->text(), QStringLiteral("116°24′"));
        QCOMPARE(d->ziBox->currentIndex(), 1);
        QCOMPARE(pillarsShown(d), shown);
        QVERIFY(!d->messageLabel->isVisibleTo(d));
        QCOMPARE(fixtures::readAll(f->paths().settingsFile()), file);   // opening writes nothing
    }

    // A birth time that cannot be remembered still gets its chart.
    void unrememberedBirthTime()
    {
        WindowFixture f;
        QVERIFY(QDir().mkpath(f->paths().settingsFile()));
        BirthDialog* d = openDialog(f);
        QVERIFY(d->messageLabel->text().contains(QStringLiteral("上次的出生时间读不出来")));
        enter(d, QStringLiteral("2024-02-04 16:35"));
        QVERIFY(d->compute());
        QCOMPARE(pillarsShown(d), QStringLiteral("甲辰 丙寅 戊戌 庚申"));
        QVERIFY(d->messageLabel->text().contains(QStringLiteral("没能记下来")));
        QVERIFY(d->messageLabel->text().contains(QDir::toNativeSeparators(f->paths().settingsFile())));
    }

    // "按此选字": 去X ticked for every element not chosen, unticked for the
    // chosen ones; 去凶 去姓 去男 去女 as they were; the user told what changed.
    void applyChosen_data()
    {
        QTest::addColumn<QString>("before");   // 去凶 去姓 去男 去女 去金 去木 去水 去火 去土
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QStringList>("told");
        QTest::newRow("start state, water") << "100000000" << "水" << "100011011"
                                            << QStringList{"只留五行为水的字", "勾上了：“去金”、“去木”、“去火”、“去土”"};
        QTest::newRow("others kept, one unticked") << "011110100" << "水木" << "011110011"
                                                   << QStringList{"勾上了：“去火”、“去土”", "取消了：“去水”", "其他选项没有动"};
        QTest::newRow("all five") << "100010101" << "金木水火土" << "100000000"
                                  << QStringList{"取消了：“去金”、“去水”、“去土”"};
        QTest::newRow("nothing to change") << "000011011" << "水" << "000011011" << QStringList{"没有改动"};
    }
    void applyChosen()
    {
        QFETCH(QString, before);
        QFETCH(QString, chosen);
        WindowFixture f;
        setBoxes(f, before);
        QSignalSpy changed(f.window.get(), &app::TFName::chosenElementsChanged);
        BirthDialog* d = openDialog(f);
        enter(d, QStringLiteral("2024-02-04 16:35"));
        QVERIFY(d->compute());
        const analysis::ElementSet set = analysis::ElementSet::fromText(chosen);
        for (analysis::Element e : analysis::allElements)
            d->elementBoxes[int(e)]->setChecked(set.contains(e));
        d->applyButton->click();

        QTEST(boxesOf(f), "after");
        QCOMPARE(f->chosenElements(), set);
        QCOMPARE(changed.size(), 1);
        QTRY_VERIFY(!f->findChild<BirthDialog*>());
        const auto shown = MessageBox::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].kind, MessageBox::Kind::Information);
        QFETCH(QStringList, told);
        for (const QString& part : told)
            QVERIFY2(shown[0].text.contains(part), qPrintable(shown[0].text));

        // Opened again, the dialog shows the window's choice, not the proposal.
        d = openDialog(f);
        QCOMPARE(d->chosen(), set);
    }
};

QTEST_MAIN(BirthDialogTest)
#include "tst_birthdialog.moc"
