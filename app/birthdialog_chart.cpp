// The dialog "生辰分字" at work: the calendars, the input, the chart and
// the strength shown, the choice, and the birth time kept in the settings.
#include "birthdialog.h"

#include "analysis/clocktime.h"
#include "analysis/error.h"
#include "usersettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTimer>

namespace app {

using analysis::allElements;
using analysis::Balance;
using analysis::BirthInput;
using analysis::Chart;
using analysis::Element;
using analysis::ElementSet;
using analysis::StrengthReading;
using analysis::ZiConvention;

namespace {

// The settings section that remember() writes and recall() reads; a key renamed in one must be
// renamed in the other.
const QString section = QStringLiteral("birth");

QString elementsOf(const analysis::Pillar& p)
{
    return QString(analysis::elementChar(*analysis::stemElement(p.stem))) + QLatin1Char(' ')
           + analysis::elementChar(*analysis::branchElement(p.branch));
}

// "-2小时09分36秒", "+14分06秒"
QString durationText(int seconds)
{
    // Worked example: -7776 gives s = 7776, minutes 7776 / 60 % 60 = 9, seconds 36, and since s >=
    // 3600 the hours 2 come first: "-2小时09分36秒". Zero gives "+00分00秒".
    const QString sign = seconds < 0 ? QStringLiteral("-") : QStringLiteral("+");
    const int s = std::abs(seconds);
    const QString ms = QStringLiteral("%1分%2秒").arg(s / 60 % 60, 2, 10, QLatin1Char('0')).arg(s % 60, 2, 10, QLatin1Char('0'));
    return sign + (s >= 3600 ? QStringLiteral("%1小时").arg(s / 3600) + ms : ms);
}

} // namespace

// The month and day lists of one calendar, keeping the positions chosen.
void BirthDialog::setCalendarShown(bool lunar)
{
    // A counter rather than a flag, because switchCalendar and setInput raise it around this call
    // too; markStale returns early while it is above zero, so the boxes refilled here never mark
    // the chart as old.
    ++quietInput_;
    // currentIndex() is -1 on a box that is still empty, as on the first fill; that is read as the
    // first item.
    const int month = std::max(0, monthBox->currentIndex());
    const int day = std::max(0, dayBox->currentIndex());
    monthBox->clear();
    dayBox->clear();
    for (int m = 1; m <= 12; ++m)
        monthBox->addItem(lunar ? analysis::lunarMonthName(m) : QStringLiteral("%1 月").arg(m));
    // Each month gets 30 lunar or 31 Gregorian days here; whether that day exists in that month is
    // left to makeChart.
    for (int d = 1; d <= (lunar ? 30 : 31); ++d)
        dayBox->addItem(lunar ? analysis::lunarDayName(d) : QStringLiteral("%1 日").arg(d));
    monthBox->setCurrentIndex(month);
    // A Gregorian 31 shown in the 30-day lunar list lands on its last item, index 29.
    dayBox->setCurrentIndex(std::min(day, dayBox->count() - 1));
    leapBox->setEnabled(lunar);
    if (!lunar)
        leapBox->setChecked(false);
    shownLunar_ = lunar;
    --quietInput_;
}

// The same day in the other calendar, when the one entered exists: the
// birth is the same, so the chart shown stays current.
void BirthDialog::switchCalendar(bool lunar)
{
    if (lunar == shownLunar_)
        return;
    // The fields are read in the calendar they are shown in (shownLunar_), not in the one just
    // picked. Only the date is set, so makeChart serves here as a date converter.
    BirthInput in;
    in.lunar = shownLunar_;
    in.year = yearBox->value();
    in.month = monthBox->currentIndex() + 1;
    in.day = dayBox->currentIndex() + 1;
    in.leapMonth = leapBox->isChecked();
    std::optional<BirthInput> converted;
    try {
        const Chart c = analysis::makeChart(calendar_, in);
        BirthInput out;
        out.lunar = lunar;
        if (lunar) {
            out.year = c.lunar.year;
            out.month = c.lunar.month;
            out.day = c.lunar.day;
            out.leapMonth = c.lunar.leap;
        } else {
            out.year = c.date.year();
            out.month = c.date.month();
            out.day = c.date.day();
        }
        converted = out;
    } catch (const std::exception&) {
        // A day that does not exist stays as typed; the message comes with 排八字.
    }
    // The converted fields are the same birth, so they are set quietly and the chart shown stays
    // current.
    ++quietInput_;
    setCalendarShown(lunar);
    if (converted) {
        yearBox->setValue(converted->year);
        monthBox->setCurrentIndex(converted->month - 1);
        dayBox->setCurrentIndex(converted->day - 1);
        leapBox->setChecked(converted->leapMonth);
    }
    --quietInput_;
    // Here the fields keep their numbers but are now read in the other calendar, so the birth has
    // changed. This runs after the counter is lowered, because markStale does nothing while it is
    // raised.
    if (!converted)
        markStale();
}

BirthInput BirthDialog::input() const
{
    BirthInput in;
    in.lunar = lunarButton->isChecked();
    in.year = yearBox->value();
    in.month = monthBox->currentIndex() + 1;
    in.day = dayBox->currentIndex() + 1;
    // A leap month is kept only for a lunar date, whatever the hidden box holds.
    in.leapMonth = in.lunar && leapBox->isChecked();
    if (!hourUnknownBox->isChecked())
        in.time = analysis::parseClockTime(timeEdit->text()).time;
    in.longitude = analysis::parseLongitude(longitudeEdit->text());
    // Index 1 is the next-day convention; every other index counts as the same day.
    in.zi = ziBox->currentIndex() == 1 ? ZiConvention::NextDay : ZiConvention::SameDay;
    return in;
}

void BirthDialog::setInput(const BirthInput& in)
{
    ++quietInput_;
    // Set before the radio button, so that switchCalendar, if the button change reaches it, finds
    // no change of calendar and converts nothing.
    shownLunar_ = in.lunar;   // the fields are set below, not converted
    (in.lunar ? lunarButton : gregorianButton)->setChecked(true);
    setCalendarShown(in.lunar);
    yearBox->setValue(in.year);
    // Out-of-range stored values are clamped: a month of 0 becomes the first month, and a day of
    // 31 in the lunar list becomes the thirtieth.
    monthBox->setCurrentIndex(std::clamp(in.month, 1, 12) - 1);
    dayBox->setCurrentIndex(std::clamp(in.day, 1, dayBox->count()) - 1);
    leapBox->setChecked(in.lunar && in.leapMonth);
    // Without a time, the hour counts as unknown, and the time box keeps its earlier text.
    hourUnknownBox->setChecked(!in.time);
    if (in.time)
        timeEdit->setText(in.time->toString(QStringLiteral("HH:mm")));
    longitudeEdit->setText(in.longitude ? QString::number(*in.longitude) : QString());
    ziBox->setCurrentIndex(in.zi == ZiConvention::NextDay ? 1 : 0);
    --quietInput_;
}

ElementSet BirthDialog::chosen() const
{
    ElementSet s;
    for (Element e : allElements)
        if (elementBoxes[int(e)]->isChecked())
            s.insert(e);
    return s;
}

analysis::ElementPreference BirthDialog::preference() const
{
    analysis::ElementPreference p;
    p.preferred = chosen();
    // Worked example: the reading avoids 金 木 水 and the user ticks 木, so avoided is 金 水. A ticked
    // element is never avoided.
    p.avoided = readingAvoids_ & p.preferred.complement();
    p.strict = strictButton->isChecked();
    return p;
}

void BirthDialog::setPreference(const analysis::ElementPreference& p)
{
    for (Element e : allElements)
        elementBoxes[int(e)]->setChecked(p.preferred.contains(e));
    (p.strict ? strictButton : preferButton)->setChecked(true);
}

bool BirthDialog::compute()
{
    // An earlier message goes first; compute() shows at most the one from this run.
    messageLabel->hide();
    BirthInput in;
    try {
        in = input();
        showChart(analysis::makeChart(calendar_, in));
    } catch (const analysis::InputError& e) {
        // On either error the old chart is cleared, nothing is remembered, and false is returned.
        clearResult();
        messageLabel->setText(e.message());
        messageLabel->show();
        return false;
    } catch (const analysis::CalendarError& e) {
        clearResult();
        messageLabel->setText(e.message());
        messageLabel->show();
        return false;
    }
    // Only a computed chart is remembered, so the settings never hold an input that failed.
    remember(in);
    // Where the dialog scrolls, the new chart comes into view once laid out.
    QTimer::singleShot(0, this, [this] {
        scroll_->ensureWidgetVisible(pillarLabels[0], 0, 3 * fontMetrics().height());
    });
    return true;
}

void BirthDialog::showChart(const Chart& c)
{
    const Balance b = analysis::balanceOf(c);
    const StrengthReading r = analysis::readStrength(c);
    const analysis::Pillar* pillars[3] = {&c.year, &c.month, &c.day};
    for (int i = 0; i < 3; ++i) {
        pillarLabels[i]->setText(pillars[i]->text());
        elementLabels[i]->setText(elementsOf(*pillars[i]));
    }
    // With no hour pillar the fourth column shows a dash and says the hour is unknown.
    pillarLabels[3]->setText(c.hour ? c.hour->text() : QStringLiteral("—"));
    elementLabels[3]->setText(c.hour ? elementsOf(*c.hour) : QStringLiteral("时辰不详"));

    QStringList lines;
    lines << QStringLiteral("公历：%1年%2月%3日%4")
                 .arg(c.date.year())
                 .arg(c.date.month())
                 .arg(c.date.day())
                 .arg(c.time ? QStringLiteral(" %1（北京时间）").arg(c.time->toString(QStringLiteral("HH:mm")))
                             : QStringLiteral("，时辰不详"));
    if (c.trueSolarTime)
        lines << QStringLiteral("真太阳时：%1年%2月%3日 %4（经度差 %5，均时差 %6）")
                     .arg(c.trueSolarTime->date().year())
                     .arg(c.trueSolarTime->date().month())
                     .arg(c.trueSolarTime->date().day())
                     .arg(c.trueSolarTime->time().toString(QStringLiteral("HH:mm")),
                          durationText(c.correction->longitudeSeconds), durationText(c.correction->equationSeconds));
    lines << QStringLiteral("农历：%1").arg(c.lunar.text);
    lines << QStringLiteral("生肖：%1").arg(c.zodiac);
    lines << QStringLiteral("日主：%1（%2）").arg(b.dayMaster).arg(analysis::elementChar(b.dayMasterElement));
    detailsLabel->setText(lines.join(QLatin1Char('\n')));

    // The near-term note on its own, marked, before the others.
    QStringList notes;
    QString termNote;
    for (const QString& n : c.notes) {
        // The note matching the nearby-term note by text goes to termLabel, marked 注意; every other
        // note goes to notesLabel, marked 注.
        if (c.nearTerm && n == c.nearTerm->note)
            termNote = QStringLiteral("注意：") + n;
        else
            notes << QStringLiteral("注：") + n;
    }
    termLabel->setText(termNote);
    termLabel->setVisible(!termNote.isEmpty());
    notesLabel->setText(notes.join(QLatin1Char('\n')));
    notesLabel->setVisible(!notes.isEmpty());

    std::array<QString, analysis::elementCount> countTexts;
    for (Element e : allElements)
        countTexts[int(e)] = QStringLiteral("%1（含藏干 %2）").arg(b.counts[int(e)]).arg(b.withHidden[int(e)]);
    countBars->setBars(b.counts, countTexts);
    missingLabel->setText(b.missing.isEmpty() ? QStringLiteral("五行不缺。")
                                              : QStringLiteral("缺：%1（只数个数时，常说名字补%1）").arg(b.missing.text()));

    strengthLabel->setText(QStringLiteral("%1　帮身 %2%").arg(analysis::strengthName(r.strength)).arg(r.helpingPercent));
    explanationLabel->setText(r.explanation().join(QLatin1Char('\n')));
    std::array<QString, analysis::elementCount> forceTexts;
    for (Element e : allElements)
        forceTexts[int(e)] = QString::number(r.points[int(e)]);
    forceBars->setBars(r.points, forceTexts);

    // Kept for preference(). The boxes are reset to the reading's 喜用, replacing any earlier ticks;
    // recall() may tick the window's earlier choice afterwards.
    readingAvoids_ = r.unfavourable;
    for (Element e : allElements)
        elementBoxes[int(e)]->setChecked(r.favourable.contains(e));
    proposalLabel->setText(QStringLiteral("建议：%1，名字宜带%2（已勾上）。")
                               .arg(analysis::strengthName(r.strength), r.favourable.text()));
    // setResultState runs updateChoice, so the 忌 line and the apply button follow the new ticks.
    setResultState(true, false);
}

void BirthDialog::clearResult()
{
    for (int i = 0; i < 4; ++i) {
        pillarLabels[i]->setText(QStringLiteral("—"));
        elementLabels[i]->clear();
    }
    detailsLabel->setText(QStringLiteral("填好出生时间，按“排八字”。"));
    termLabel->clear();
    termLabel->hide();
    notesLabel->clear();
    notesLabel->hide();
    countBars->clear();
    missingLabel->clear();
    strengthLabel->clear();
    explanationLabel->clear();
    forceBars->clear();
    proposalLabel->clear();
    // Without a reading nothing is avoided; the element boxes keep their ticks, but setResultState
    // disables the apply button.
    readingAvoids_ = {};
    setResultState(false, false);
}

// An input changed by the user: the result shown is that of the old input.
void BirthDialog::markStale()
{
    // Nothing happens while the dialog fills the inputs itself, when no chart is shown, or when
    // the chart is already marked old.
    if (quietInput_ > 0 || !hasResult_ || stale_)
        return;
    setResultState(true, true);
}

// Whether a result is shown, and whether it is that of an earlier input:
// an old result is greyed and says so, and the choice follows.
void BirthDialog::setResultState(bool hasResult, bool stale)
{
    hasResult_ = hasResult;
    stale_ = stale;
    staleLabel->setVisible(stale);
    // All three result groups are greyed together while the chart is old.
    for (QGroupBox* g : resultGroups_)
        g->setEnabled(!stale);
    updateChoice();
}

void BirthDialog::showTimeReading()
{
    // An empty time, or an unknown hour, shows no reading at all.
    if (hourUnknownBox->isChecked() || timeEdit->text().trimmed().isEmpty()) {
        timeReadingLabel->clear();
        return;
    }
    try {
        const analysis::TypedTime t = analysis::parseClockTime(timeEdit->text());
        // e.g. "8" might read as "按 08:00 算（只填了小时）" when the parser reports that only the hour was
        // given.
        timeReadingLabel->setText(QStringLiteral("按 %1 算%2")
                                      .arg(t.time.toString(QStringLiteral("HH:mm")),
                                           t.hourOnly ? QStringLiteral("（只填了小时）") : QString()));
    } catch (const analysis::InputError&) {
        timeReadingLabel->setText(QStringLiteral("（看不懂）"));
    }
}

void BirthDialog::updateChoice()
{
    const analysis::ElementPreference p = preference();
    avoidLabel->setText(p.avoided.isEmpty() ? QString() : QStringLiteral("忌：%1").arg(p.avoided.text()));
    // Applying needs a current chart and at least one ticked element.
    applyButton->setEnabled(isResultCurrent() && !p.preferred.isEmpty());
    // The first text is shown only while stale_ is set; with no chart at all the second one stays.
    applyButton->setToolTip(stale_ ? QStringLiteral("出生时间改过了，先按“排八字”")
                                   : QStringLiteral("关闭本窗口，按所选五行选字"));
}

// The birth time is kept as typed, so that the dialog shows it again as the
// user left it.
void BirthDialog::remember(const BirthInput& in)
{
    try {
        // The longitude is stored as the trimmed text, not the parsed number, and a missing time
        // as "unknown". Every key is written in one call.
        UserSettings(settingsFile_)
            .write(section, {{QStringLiteral("calendar"), in.lunar ? QStringLiteral("lunar") : QStringLiteral("gregorian")},
                             {QStringLiteral("year"), QString::number(in.year)},
                             {QStringLiteral("month"), QString::number(in.month)},
                             {QStringLiteral("day"), QString::number(in.day)},
                             {QStringLiteral("leap"), in.leapMonth ? QStringLiteral("1") : QStringLiteral("0")},
                             {QStringLiteral("time"), in.time ? in.time->toString(QStringLiteral("HH:mm"))
                                                              : QStringLiteral("unknown")},
                             {QStringLiteral("longitude"), longitudeEdit->text().trimmed()},
                             {QStringLiteral("zi"), in.zi == ZiConvention::NextDay ? QStringLiteral("next-day")
                                                                                   : QStringLiteral("same-day")}});
    } catch (const SettingsError& e) {
        // The chart stays shown and compute() still returns true; only the remembering failed.
        messageLabel->setText(QStringLiteral("八字已排好，但这次的出生时间没能记下来，下次要重新填：") + e.message());
        messageLabel->show();
    }
}

// The birth time of last time, computed again; a value that cannot be read
// leaves that control at its default.
void BirthDialog::recall()
{
    QMap<QString, QString> v;
    try {
        // A read failure shows a message and leaves every control at its default.
        v = UserSettings(settingsFile_).read(section);
    } catch (const SettingsError& e) {
        messageLabel->setText(QStringLiteral("上次的出生时间读不出来：") + e.message());
        messageLabel->show();
        return;
    }
    bool ok = false;
    const int year = v.value(QStringLiteral("year")).toInt(&ok);
    // Without a readable year nothing counts as stored, and nothing is filled in.
    if (!ok)
        return;
    BirthInput in;
    in.lunar = v.value(QStringLiteral("calendar")) == QLatin1String("lunar");
    in.year = year;
    // An unreadable month or day gives 0, which setInput clamps to the first item.
    in.month = v.value(QStringLiteral("month")).toInt();
    in.day = v.value(QStringLiteral("day")).toInt();
    in.leapMonth = v.value(QStringLiteral("leap")) == QLatin1String("1");
    const QTime t = QTime::fromString(v.value(QStringLiteral("time")), QStringLiteral("HH:mm"));
    // "unknown", or any text that is not HH:mm, leaves the time empty, so the hour is shown as
    // unknown.
    if (t.isValid())
        in.time = t;
    in.zi = v.value(QStringLiteral("zi")) == QLatin1String("next-day") ? ZiConvention::NextDay : ZiConvention::SameDay;
    setInput(in);
    // setInput has cleared the box, since in.longitude is empty; the stored text is put back here
    // as it was typed, quietly like the other fields.
    ++quietInput_;
    // A value longer than the box takes is no longitude of ours (the file
    // was edited or damaged): the box stays empty rather than cut.
    const QString longitude = v.value(QStringLiteral("longitude"));
    longitudeEdit->setText(longitude.size() <= maxLongitudeLength ? longitude : QString());
    --quietInput_;
    messageLabel->hide();
    // Shown again without being written again.
    try {
        // showChart, not compute(): nothing is written back, and there is no scrolling. The
        // window's earlier choice, when it has one, replaces the proposed ticks.
        showChart(analysis::makeChart(calendar_, input()));
        if (!initialChoice_.isEmpty())
            for (Element e : allElements)
                elementBoxes[int(e)]->setChecked(initialChoice_.contains(e));
    } catch (const std::exception&) {
        // A value edited by hand into something that is no birth time: the
        // fields show it, and 排八字 says what is wrong.
    }
}

} // namespace app
