// 生辰分字 in the window: the dialog opened by its button, the chart and the
// strength it shows, the time typed as a whole, a chart made old by a
// changed input, bad input, the birth time remembered in the settings file,
// the choice "按此选字" hands over (a preference, or the strict filter that
// sets the element boxes), the size on small and scaled screens, and the
// names the controls give the accessibility tree.
#include "app/birthdialog.h"
#include "support/testmain.h"
#include "support/windowfixture.h"

#include <QAccessible>
#include <QApplication>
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
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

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
        d->timeEdit->setText(parts[1]);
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
        const QString details = d->detailsLabel->text() + d->notesLabel->text() + d->termLabel->text();
        for (const char* part : {"农历：二〇二三年腊月廿五", "生肖：兔", "日主：戊（土）", "属兔；八字按立春换年",
                                 "离立春（2月4日 16:27 交节", "若生在交节之前，年柱是癸卯、月柱是乙丑"})
            QVERIFY2(details.contains(QString::fromUtf8(part)), qPrintable(details));
        QVERIFY(d->termLabel->isVisibleTo(d));
        // The count stays as a second view.
        QCOMPARE(d->countBars->text(), QStringLiteral("五行个数：金 2（含藏干 3）、木 2（含藏干 3）、水 0（含藏干 2）、"
                                                      "火 1（含藏干 3）、土 3（含藏干 5）"));
        QVERIFY(d->missingLabel->text().startsWith(QStringLiteral("缺：水")));
        // The proposal is the 喜用 of the strength: 戊 in 寅 with 40% help.
        QCOMPARE(d->strengthLabel->text(), QStringLiteral("身弱　帮身 40%"));
        QVERIFY(d->explanationLabel->text().contains(QStringLiteral("土在此为“死”")));
        QVERIFY(d->methodLabel->text().contains(QStringLiteral("各家取法不一")));
        QVERIFY(d->forceBars->text().contains(QStringLiteral("水 4、火 20、土 26")));
        QCOMPARE(d->chosen().text(), QStringLiteral("火、土"));
        QCOMPARE(d->avoidLabel->text(), QStringLiteral("忌：金、木、水"));
        QVERIFY(d->preferButton->isChecked());
        QVERIFY(d->applyButton->isEnabled());

        enter(d, QStringLiteral("2024-02-04"));
        QVERIFY(d->compute());
        QCOMPARE(pillarsShown(d), QStringLiteral("癸卯 乙丑 戊戌 —"));
        QCOMPARE(d->elementLabels[3]->text(), QStringLiteral("时辰不详"));
        QVERIFY(d->notesLabel->text().contains(QStringLiteral("16:27 交立春")));
        QVERIFY(!d->termLabel->isVisibleTo(d));
        QVERIFY(d->explanationLabel->text().contains(QStringLiteral("时辰不详")));

        // No element ticked: nothing to keep, so nothing to apply.
        for (QCheckBox* b : d->elementBoxes)
            b->setChecked(false);
        QVERIFY(!d->applyButton->isEnabled());
    }

    // The time is typed as a whole and the chart is that of the time read.
    void typedTime_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("used");    // empty: a message instead
        QTest::addColumn<QString>("hour");    // the hour pillar, or part of the message
        // 2024-05-20 is a 甲申 day: 甲己还加甲.
        QTest::newRow("0830") << "0830" << "08:30" << "戊辰";
        QTest::newRow("8:30") << "8:30" << "08:30" << "戊辰";
        QTest::newRow("20:15") << "20:15" << "20:15" << "甲戌";
        QTest::newRow("2015") << "2015" << "20:15" << "甲戌";
        QTest::newRow("23:46, the late 子 hour") << "23:46" << "23:46" << "丙子";
        QTest::newRow("an hour alone") << "15" << "15:00" << "壬申";
        QTest::newRow("hour 25") << "25:00" << "" << "小时 25 不对";
        QTest::newRow("12-hour clock") << "3pm" << "" << "24 小时制";
    }
    void typedTime()
    {
        QFETCH(QString, typed);
        QFETCH(QString, used);
        QFETCH(QString, hour);
        WindowFixture f;
        BirthDialog* d = openDialog(f);
        enter(d, QStringLiteral("2024-05-20 12:00"));
        d->timeEdit->clear();
        d->timeEdit->setFocus();
        QTest::keyClicks(d->timeEdit, typed);
        if (used.isEmpty()) {
            QVERIFY(!d->compute());
            QVERIFY2(d->messageLabel->text().contains(hour), qPrintable(d->messageLabel->text()));
            QVERIFY(d->messageLabel->isVisibleTo(d));
            QCOMPARE(pillarsShown(d), QStringLiteral("— — — —"));
            return;
        }
        QVERIFY2(d->timeReadingLabel->text().contains(used), qPrintable(d->timeReadingLabel->text()));
        QTest::keyClick(d->timeEdit, Qt::Key_Return);   // 排八字 is the default button
        QVERIFY(d->isResultCurrent());
        QVERIFY2(d->detailsLabel->text().contains(QStringLiteral("5月20日 %1（北京时间）").arg(used)),
                 qPrintable(d->detailsLabel->text()));
        QCOMPARE(d->pillarLabels[3]->text(), hour);
    }

    // A changed input marks the chart as old and disables "按此选字" until
    // "排八字"; the element boxes are the result's and do not.
    void staleChart_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("birth");
        const QString gregorian = QStringLiteral("2024-01-31 16:35");
        QTest::newRow("year") << "year" << gregorian;
        QTest::newRow("month") << "month" << gregorian;
        QTest::newRow("day") << "day" << gregorian;
        QTest::newRow("time") << "time" << gregorian;
        QTest::newRow("hour unknown") << "hourUnknown" << gregorian;
        QTest::newRow("longitude") << "longitude" << gregorian;
        QTest::newRow("子 hour") << "zi" << gregorian;
        QTest::newRow("leap month") << "leap" << "农历2023-2-11 12:00";
    }
    void staleChart()
    {
        QFETCH(QString, change);
        QFETCH(QString, birth);
        WindowFixture f;
        BirthDialog* d = openDialog(f);
        enter(d, birth);
        QVERIFY(d->compute());
        QVERIFY(d->isResultCurrent());
        d->elementBoxes[0]->toggle();
        QVERIFY(d->isResultCurrent());
        QVERIFY(!d->staleLabel->isVisibleTo(d));
        const QString shown = pillarsShown(d);

        if (change == QLatin1String("year"))
            d->yearBox->stepUp();
        else if (change == QLatin1String("month"))
            d->monthBox->setCurrentIndex(2);
        else if (change == QLatin1String("day"))
            d->dayBox->setCurrentIndex(3);
        else if (change == QLatin1String("time"))
            QTest::keyClick(d->timeEdit, Qt::Key_Backspace);
        else if (change == QLatin1String("hourUnknown"))
            d->hourUnknownBox->click();
        else if (change == QLatin1String("longitude"))
            QTest::keyClicks(d->longitudeEdit, QStringLiteral("116"));
        else if (change == QLatin1String("zi"))
            d->ziBox->setCurrentIndex(1);
        else if (change == QLatin1String("leap"))
            d->leapBox->click();
        QVERIFY(!d->isResultCurrent());
        QVERIFY(d->staleLabel->isVisibleTo(d));
        QVERIFY(!d->applyButton->isEnabled());
        QCOMPARE(pillarsShown(d), shown);   // still readable, greyed
        d->applyButton->click();
        QVERIFY(f->findChild<BirthDialog*>());

        QVERIFY(d->compute());
        QVERIFY(d->isResultCurrent());
        QVERIFY(!d->staleLabel->isVisibleTo(d));
        QVERIFY(d->applyButton->isEnabled());
    }

    // The same day in the other calendar is the same birth: still current.
    void switchingCalendarKeepsTheChart()
    {
        WindowFixture f;
        BirthDialog* d = openDialog(f);
        enter(d, QStringLiteral("2023-04-01 12:00"));
        QVERIFY(d->compute());
        d->lunarButton->click();
        QVERIFY(d->isResultCurrent());
        QVERIFY(d->applyButton->isEnabled());
    }

    // The pillars in large type, also where the window's font is set in
    // pixels.
    void largePillars()
    {
        const QFont before = QApplication::font();
        QFont pixels = before;
        pixels.setPixelSize(12);
        QApplication::setFont(pixels);
        {
            WindowFixture f;
            BirthDialog* d = openDialog(f);
            QCOMPARE(QFontInfo(d->font()).pixelSize(), 12);
            QVERIFY2(QFontInfo(d->pillarLabels[0]->font()).pixelSize() >= 21,
                     qPrintable(QString::number(QFontInfo(d->pillarLabels[0]->font()).pixelSize())));
        }
        QApplication::setFont(before);
    }

    // The dialog and its buttons on the screen it opens on; CTest runs this
    // also on 1366×768 and on 1920×1080 at a scale of 2.
    void fitsTheScreen()
    {
        WindowFixture f;
        f->show();
        BirthDialog* d = openDialog(f);
        enter(d, QStringLiteral("2024-02-04 16:20"), QStringLiteral("116.4"));
        QVERIFY(d->compute());
        QVERIFY(QTest::qWaitForWindowExposed(d));
        const QRect screen = d->screen()->availableGeometry();
        QVERIFY2(screen.contains(d->frameGeometry()),
                 qPrintable(QStringLiteral("%1 %2").arg(QDebug::toString(d->frameGeometry()), QDebug::toString(screen))));
        for (QPushButton* b : {d->applyButton, d->closeButton, d->computeButton}) {
            if (b == d->computeButton)
                continue;   // in the scrolled part
            const QRect r(b->mapToGlobal(QPoint(0, 0)), b->size());
            QVERIFY2(b->isVisible() && screen.contains(r), qPrintable(b->text() + QDebug::toString(r)));
        }
        auto* scroll = d->findChild<QScrollArea*>();
        QVERIFY(scroll);
        // Everything can be reached: what the dialog cannot show scrolls.
        const QWidget* content = scroll->widget();
        QVERIFY(content->height() <= scroll->viewport()->height() || scroll->verticalScrollBar()->maximum() > 0);
        // The pillars are in view after 排八字.
        QVERIFY(!d->pillarLabels[2]->visibleRegion().isEmpty());
    }

    // Every control names itself to the accessibility tree; the bars say
    // what they show.
    void accessibleNames()
    {
        WindowFixture f;
        BirthDialog* d = openDialog(f);
        enter(d, QStringLiteral("2024-02-04 16:35"));
        QVERIFY(d->compute());
        QList<QWidget*> controls;
        for (QWidget* w : d->findChildren<QWidget*>())
            if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w)
                || qobject_cast<QLineEdit*>(w) || qobject_cast<app::ElementBars*>(w))
                controls << w;
        QVERIFY(controls.size() >= 20);
        for (QWidget* w : controls) {
            if (qobject_cast<QLineEdit*>(w) && qobject_cast<QAbstractSpinBox*>(w->parentWidget()))
                continue;   // the spin box's own editor
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
            QVERIFY(a);
            QVERIFY2(!a->text(QAccessible::Name).trimmed().isEmpty(), qPrintable(w->objectName() + w->metaObject()->className()));
        }
        QAccessibleInterface* bars = QAccessible::queryAccessibleInterface(d->countBars);
        QCOMPARE(bars->role(), QAccessible::StaticText);
        QVERIFY(bars->text(QAccessible::Name).contains(QStringLiteral("水 0（含藏干 2）")));
        QCOMPARE(QAccessible::queryAccessibleInterface(d->timeEdit)->text(QAccessible::Name), QStringLiteral("时间"));
        QCOMPARE(QAccessible::queryAccessibleInterface(d->elementBoxes[2])->text(QAccessible::Name),
                 QStringLiteral("名字宜带水"));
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
        QCOMPARE(d->timeEdit->text(), QStringLiteral("14:20"));
        QCOMPARE(d->longitudeEdit->text(), QStringLiteral("116°24′"));
        QCOMPARE(d->ziBox->currentIndex(), 1);
        QCOMPARE(pillarsShown(d), shown);
        QVERIFY(!d->messageLabel->isVisibleTo(d));
        QCOMPARE(fixtures::readAll(f->paths().settingsFile()), file);   // opening writes nothing
    }

    // A long longitude, typed or read from the settings, neither widens the
    // dialog nor fills its message: the box takes a few characters, the
    // message quotes fewer, the settings' value is not taken at all.
    void longLongitude_data()
    {
        QTest::addColumn<bool>("fromSettings");
        QTest::newRow("typed") << false;
        QTest::newRow("from the settings") << true;
    }
    void longLongitude()
    {
        QFETCH(bool, fromSettings);
        WindowFixture f;
        const QString longText = QStringLiteral("东经一百一十六度").repeated(20000);
        if (fromSettings)
            QVERIFY(fixtures::writeAll(f->paths().settingsFile(),
                                       "[birth]\ncalendar=gregorian\nyear=2024\nmonth=2\nday=4\ntime=16:35\nlongitude="
                                           + longText.toUtf8() + "\n"));
        BirthDialog* d = openDialog(f);
        QCOMPARE(QAccessible::queryAccessibleInterface(d->longitudeEdit)->text(QAccessible::Name), QStringLiteral("出生地经度"));
        if (fromSettings) {
            QCOMPARE(d->longitudeEdit->text(), QString());
        } else {
            enter(d, QStringLiteral("2024-02-04 16:35"));
            d->longitudeEdit->setFocus();
            d->longitudeEdit->insert(longText);
            QCOMPARE(d->longitudeEdit->text().size(), BirthDialog::maxLongitudeLength);
            QVERIFY(!d->compute());
            QVERIFY2(d->messageLabel->text().contains(QStringLiteral("看不懂")) && d->messageLabel->text().size() < 200,
                     qPrintable(d->messageLabel->text()));
        }
        QCoreApplication::processEvents();
        QVERIFY2(d->width() <= d->screen()->availableGeometry().width(), qPrintable(QString::number(d->width())));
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

    // "按此选字" by default: a preference (preferred, avoided) for the
    // window; the boxes 去X stay as the parent set them.
    void applyPreference()
    {
        WindowFixture f;
        setBoxes(f, QStringLiteral("100000100"));
        BirthDialog* d = openDialog(f);
        QSignalSpy preferred(d, &BirthDialog::preferenceChosen);
        QSignalSpy strict(d, &BirthDialog::elementsChosen);
        enter(d, QStringLiteral("2024-02-04 16:35"));
        QVERIFY(d->compute());
        d->elementBoxes[int(analysis::Element::Water)]->click();   // 火、土 and 水 too
        QCOMPARE(d->avoidLabel->text(), QStringLiteral("忌：金、木"));
        const analysis::ElementPreference p = d->preference();
        QCOMPARE(p.preferred.text(), QStringLiteral("水、火、土"));
        QCOMPARE(p.avoided.text(), QStringLiteral("金、木"));
        QVERIFY(!p.strict);
        QCOMPARE(p.text(), QStringLiteral("喜 水、火、土；忌 金、木"));
        d->applyButton->click();

        QCOMPARE(preferred.size(), 1);
        QCOMPARE(preferred[0][0].value<analysis::ElementPreference>(), p);
        QCOMPARE(strict.size(), 0);
        QCOMPARE(boxesOf(f), QStringLiteral("100000100"));
        QTRY_VERIFY(!f->findChild<BirthDialog*>());
        QCOMPARE(MessageBox::takeShown().size(), 0);
    }

    // "只留这些五行的字": 去X ticked for every element not chosen, unticked
    // for the chosen ones; 去凶 去姓 去男 去女 as they were; the user told
    // what changed.
    void applyStrict_data()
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
    void applyStrict()
    {
        QFETCH(QString, before);
        QFETCH(QString, chosen);
        WindowFixture f;
        setBoxes(f, before);
        QSignalSpy changed(f.window.get(), &app::TFName::chosenElementsChanged);
        BirthDialog* d = openDialog(f);
        QSignalSpy preferred(d, &BirthDialog::preferenceChosen);
        enter(d, QStringLiteral("2024-02-04 16:35"));
        QVERIFY(d->compute());
        const analysis::ElementSet set = analysis::ElementSet::fromText(chosen);
        for (analysis::Element e : analysis::allElements)
            d->elementBoxes[int(e)]->setChecked(set.contains(e));
        d->strictButton->click();
        d->applyButton->click();

        QCOMPARE(preferred.size(), 1);
        QVERIFY(preferred[0][0].value<analysis::ElementPreference>().strict);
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

    // A choice the window holds, shown again.
    void setPreference()
    {
        WindowFixture f;
        BirthDialog* d = openDialog(f);
        enter(d, QStringLiteral("2024-02-04 16:35"));
        QVERIFY(d->compute());
        d->setPreference({analysis::ElementSet::fromText(QStringLiteral("木")), {}, true});
        QCOMPARE(d->chosen().text(), QStringLiteral("木"));
        QVERIFY(d->strictButton->isChecked());
        QCOMPARE(d->preference().avoided.text(), QStringLiteral("金、水"));   // the reading's 忌 less 木
    }
};

JIAMING_TEST_MAIN(BirthDialogTest)
#include "tst_birthdialog.moc"
