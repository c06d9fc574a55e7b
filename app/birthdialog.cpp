#include "birthdialog.h"

#include "analysis/error.h"
#include "usersettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace app {

using analysis::allElements;
using analysis::Balance;
using analysis::BirthInput;
using analysis::Chart;
using analysis::Element;
using analysis::ElementSet;
using analysis::ZiConvention;

namespace {

const QString section = QStringLiteral("birth");

QString countsText(const std::array<int, analysis::elementCount>& n)
{
    QStringList parts;
    for (Element e : allElements)
        parts << QStringLiteral("%1 %2").arg(analysis::elementChar(e)).arg(n[int(e)]);
    return parts.join(QStringLiteral("　"));
}

QString elementsOf(const analysis::Pillar& p)
{
    return QString(analysis::elementChar(*analysis::stemElement(p.stem))) + QLatin1Char(' ')
           + analysis::elementChar(*analysis::branchElement(p.branch));
}

// "-2小时09分36秒", "+14分06秒"
QString durationText(int seconds)
{
    const QString sign = seconds < 0 ? QStringLiteral("-") : QStringLiteral("+");
    const int s = std::abs(seconds);
    const QString ms = QStringLiteral("%1分%2秒").arg(s / 60 % 60, 2, 10, QLatin1Char('0')).arg(s % 60, 2, 10, QLatin1Char('0'));
    return sign + (s >= 3600 ? QStringLiteral("%1小时").arg(s / 3600) + ms : ms);
}

QLabel* hint(const QString& text)
{
    auto* l = new QLabel(text);
    l->setWordWrap(true);
    l->setStyleSheet(QStringLiteral("color: #555;"));
    return l;
}

} // namespace

BirthDialog::BirthDialog(analysis::Calendar& calendar, const QString& settingsFile, ElementSet chosen,
                         QWidget* parent)
    : QDialog(parent), calendar_(calendar), settingsFile_(settingsFile), initialChoice_(chosen)
{
    setObjectName(QStringLiteral("BirthDialog"));
    setWindowTitle(QStringLiteral("生辰分字"));
    buildControls();
    recall();
}

void BirthDialog::buildControls()
{
    auto* whole = new QVBoxLayout(this);
    // The dialog takes the size its content needs, also when a chart with
    // notes follows one without.
    whole->setSizeConstraint(QLayout::SetFixedSize);

    // ---- the birth time
    auto* birth = new QGroupBox(QStringLiteral("出生时间"));
    auto* g = new QGridLayout(birth);
    gregorianButton = new QRadioButton(QStringLiteral("公历"));
    gregorianButton->setObjectName(QStringLiteral("gregorianButton"));
    lunarButton = new QRadioButton(QStringLiteral("农历"));
    lunarButton->setObjectName(QStringLiteral("lunarButton"));
    gregorianButton->setChecked(true);
    auto* calendars = new QHBoxLayout;
    calendars->addWidget(gregorianButton);
    calendars->addWidget(lunarButton);
    calendars->addStretch();
    g->addWidget(new QLabel(QStringLiteral("历法：")), 0, 0);
    g->addLayout(calendars, 0, 1);

    yearBox = new QSpinBox;
    yearBox->setObjectName(QStringLiteral("yearBox"));
    yearBox->setRange(1, 9999);   // a year out of 1900–2100 gets a message rather than being clamped
    yearBox->setSuffix(QStringLiteral(" 年"));
    yearBox->setValue(QDate::currentDate().year());
    monthBox = new QComboBox;
    monthBox->setObjectName(QStringLiteral("monthBox"));
    dayBox = new QComboBox;
    dayBox->setObjectName(QStringLiteral("dayBox"));
    dayBox->setMaxVisibleItems(16);
    leapBox = new QCheckBox(QStringLiteral("闰月"));
    leapBox->setObjectName(QStringLiteral("leapBox"));
    auto* date = new QHBoxLayout;
    date->addWidget(yearBox);
    date->addWidget(monthBox);
    date->addWidget(dayBox);
    date->addWidget(leapBox);
    date->addStretch();
    g->addWidget(new QLabel(QStringLiteral("日期：")), 1, 0);
    g->addLayout(date, 1, 1);
    setCalendarShown(false);
    monthBox->setCurrentIndex(QDate::currentDate().month() - 1);
    dayBox->setCurrentIndex(QDate::currentDate().day() - 1);

    timeEdit = new QTimeEdit(QTime(12, 0));
    timeEdit->setObjectName(QStringLiteral("timeEdit"));
    timeEdit->setDisplayFormat(QStringLiteral("HH:mm"));
    hourUnknownBox = new QCheckBox(QStringLiteral("时辰不详"));
    hourUnknownBox->setObjectName(QStringLiteral("hourUnknownBox"));
    auto* time = new QHBoxLayout;
    time->addWidget(timeEdit);
    time->addWidget(hourUnknownBox);
    time->addWidget(hint(QStringLiteral("北京时间，如出生证所记；时辰不详只排年、月、日三柱。")), 1);
    g->addWidget(new QLabel(QStringLiteral("时间：")), 2, 0);
    g->addLayout(time, 2, 1);

    longitudeEdit = new QLineEdit;
    longitudeEdit->setObjectName(QStringLiteral("longitudeEdit"));
    longitudeEdit->setPlaceholderText(QStringLiteral("可不填，例如 116.4"));
    longitudeEdit->setMaximumWidth(160);
    g->addWidget(new QLabel(QStringLiteral("出生地经度：")), 3, 0);
    g->addWidget(longitudeEdit, 3, 1);
    g->addWidget(hint(QStringLiteral("不填就按北京时间排，不作真太阳时修正。填了，日柱、时柱按出生地的真太阳时"
                                     "（经度每差 1 度差 4 分钟，另加均时差）；年柱、月柱总按节气交接的时刻。")),
                 4, 1);

    ziBox = new QComboBox;
    ziBox->setObjectName(QStringLiteral("ziBox"));
    ziBox->addItem(QStringLiteral("23:00–23:59 为晚子时，日柱仍算当天"));
    ziBox->addItem(QStringLiteral("23:00 起就算第二天（子初换日）"));
    g->addWidget(new QLabel(QStringLiteral("子时：")), 5, 0);
    g->addWidget(ziBox, 5, 1, Qt::AlignLeft);
    g->addWidget(hint(QStringLiteral("0:00–0:59 为早子时，两种算法都算新的一天。")), 6, 1);

    computeButton = new QPushButton(QStringLiteral("排八字"));
    computeButton->setObjectName(QStringLiteral("computeButton"));
    computeButton->setDefault(true);
    g->addWidget(computeButton, 7, 1, Qt::AlignLeft);
    whole->addWidget(birth);

    messageLabel = new QLabel;
    messageLabel->setObjectName(QStringLiteral("messageLabel"));
    messageLabel->setWordWrap(true);
    messageLabel->setStyleSheet(QStringLiteral("color: #b00000;"));
    messageLabel->hide();
    whole->addWidget(messageLabel);

    // ---- the chart
    auto* chart = new QGroupBox(QStringLiteral("八字"));
    auto* c = new QGridLayout(chart);
    const QStringList titles{QStringLiteral("年柱"), QStringLiteral("月柱"), QStringLiteral("日柱"), QStringLiteral("时柱")};
    QFont big = font();
    big.setPointSizeF(big.pointSizeF() * 1.8);
    for (int i = 0; i < 4; ++i) {
        auto* title = new QLabel(titles[i]);
        title->setAlignment(Qt::AlignCenter);
        pillarLabels[i] = new QLabel;
        pillarLabels[i]->setObjectName(QStringLiteral("pillarLabel%1").arg(i));
        pillarLabels[i]->setFont(big);
        pillarLabels[i]->setAlignment(Qt::AlignCenter);
        pillarLabels[i]->setTextInteractionFlags(Qt::TextSelectableByMouse);
        elementLabels[i] = new QLabel;
        elementLabels[i]->setObjectName(QStringLiteral("elementLabel%1").arg(i));
        elementLabels[i]->setAlignment(Qt::AlignCenter);
        c->addWidget(title, 0, i);
        c->addWidget(pillarLabels[i], 1, i);
        c->addWidget(elementLabels[i], 2, i);
    }
    detailsLabel = new QLabel;
    detailsLabel->setObjectName(QStringLiteral("detailsLabel"));
    detailsLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    c->addWidget(detailsLabel, 3, 0, 1, 4);
    notesLabel = new QLabel;
    notesLabel->setObjectName(QStringLiteral("notesLabel"));
    notesLabel->setWordWrap(true);
    notesLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    c->addWidget(notesLabel, 4, 0, 1, 4);
    whole->addWidget(chart);

    // ---- the proposal
    auto* pick = new QGroupBox(QStringLiteral("名字宜带的五行"));
    auto* p = new QVBoxLayout(pick);
    auto* boxes = new QHBoxLayout;
    for (Element e : allElements) {
        auto* b = new QCheckBox(QString(analysis::elementChar(e)));
        b->setObjectName(QStringLiteral("elementBox%1").arg(int(e)));
        elementBoxes[int(e)] = b;
        boxes->addWidget(b);
        connect(b, &QCheckBox::toggled, this, &BirthDialog::updateApply);
    }
    boxes->addStretch();
    p->addLayout(boxes);
    proposalLabel = new QLabel;
    proposalLabel->setObjectName(QStringLiteral("proposalLabel"));
    proposalLabel->setWordWrap(true);
    p->addWidget(proposalLabel);
    p->addWidget(hint(QStringLiteral("说明：命理各家说法不一。这里只是把八字里五行各有几个简单数一数，"
                                     "缺的（不缺时取最少的）建议名字带上，仅供参考，不是定论；上面的五个框可以自己改。")));
    whole->addWidget(pick);

    auto* buttons = new QDialogButtonBox;
    applyButton = buttons->addButton(QStringLiteral("按此选字"), QDialogButtonBox::AcceptRole);
    applyButton->setObjectName(QStringLiteral("applyButton"));
    applyButton->setToolTip(QStringLiteral("关闭本窗口，勾选“去金”…“去土”，下次生成只留所选五行的字"));
    closeButton = buttons->addButton(QStringLiteral("关闭"), QDialogButtonBox::RejectRole);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    whole->addWidget(buttons);

    connect(gregorianButton, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            switchCalendar(false);
    });
    connect(lunarButton, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            switchCalendar(true);
    });
    connect(hourUnknownBox, &QCheckBox::toggled, timeEdit, &QWidget::setDisabled);
    connect(computeButton, &QPushButton::clicked, this, [this] { compute(); });
    connect(applyButton, &QPushButton::clicked, this, [this] {
        if (!hasResult_ || chosen().isEmpty())
            return;
        emit elementsChosen(chosen());
        accept();
    });
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    clearResult();
}

// The month and day lists of one calendar, keeping the positions chosen.
void BirthDialog::setCalendarShown(bool lunar)
{
    const int month = std::max(0, monthBox->currentIndex());
    const int day = std::max(0, dayBox->currentIndex());
    monthBox->clear();
    dayBox->clear();
    for (int m = 1; m <= 12; ++m)
        monthBox->addItem(lunar ? analysis::lunarMonthName(m) : QStringLiteral("%1 月").arg(m));
    for (int d = 1; d <= (lunar ? 30 : 31); ++d)
        dayBox->addItem(lunar ? analysis::lunarDayName(d) : QStringLiteral("%1 日").arg(d));
    monthBox->setCurrentIndex(month);
    dayBox->setCurrentIndex(std::min(day, dayBox->count() - 1));
    leapBox->setEnabled(lunar);
    if (!lunar)
        leapBox->setChecked(false);
    shownLunar_ = lunar;
}

// The same day in the other calendar, when the one entered exists.
void BirthDialog::switchCalendar(bool lunar)
{
    if (lunar == shownLunar_)
        return;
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
    setCalendarShown(lunar);
    if (converted) {
        yearBox->setValue(converted->year);
        monthBox->setCurrentIndex(converted->month - 1);
        dayBox->setCurrentIndex(converted->day - 1);
        leapBox->setChecked(converted->leapMonth);
    }
}

BirthInput BirthDialog::input() const
{
    BirthInput in;
    in.lunar = lunarButton->isChecked();
    in.year = yearBox->value();
    in.month = monthBox->currentIndex() + 1;
    in.day = dayBox->currentIndex() + 1;
    in.leapMonth = in.lunar && leapBox->isChecked();
    if (!hourUnknownBox->isChecked())
        in.time = QTime(timeEdit->time().hour(), timeEdit->time().minute());
    in.longitude = analysis::parseLongitude(longitudeEdit->text());
    in.zi = ziBox->currentIndex() == 1 ? ZiConvention::NextDay : ZiConvention::SameDay;
    return in;
}

void BirthDialog::setInput(const BirthInput& in)
{
    shownLunar_ = in.lunar;   // the fields are set below, not converted
    (in.lunar ? lunarButton : gregorianButton)->setChecked(true);
    setCalendarShown(in.lunar);
    yearBox->setValue(in.year);
    monthBox->setCurrentIndex(std::clamp(in.month, 1, 12) - 1);
    dayBox->setCurrentIndex(std::clamp(in.day, 1, dayBox->count()) - 1);
    leapBox->setChecked(in.lunar && in.leapMonth);
    hourUnknownBox->setChecked(!in.time);
    if (in.time)
        timeEdit->setTime(*in.time);
    longitudeEdit->setText(in.longitude ? QString::number(*in.longitude) : QString());
    ziBox->setCurrentIndex(in.zi == ZiConvention::NextDay ? 1 : 0);
}

ElementSet BirthDialog::chosen() const
{
    ElementSet s;
    for (Element e : allElements)
        if (elementBoxes[int(e)]->isChecked())
            s.insert(e);
    return s;
}

bool BirthDialog::compute()
{
    messageLabel->hide();
    BirthInput in;
    try {
        in = input();
        const Chart c = analysis::makeChart(calendar_, in);
        showChart(c, analysis::balanceOf(c));
    } catch (const analysis::InputError& e) {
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
    remember(in);
    return true;
}

void BirthDialog::showChart(const Chart& c, const Balance& b)
{
    const analysis::Pillar* pillars[3] = {&c.year, &c.month, &c.day};
    for (int i = 0; i < 3; ++i) {
        pillarLabels[i]->setText(pillars[i]->text());
        elementLabels[i]->setText(elementsOf(*pillars[i]));
    }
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
    lines << QStringLiteral("五行个数（天干与地支本气，共 %1 个字）：%2").arg(c.hour ? 8 : 6).arg(countsText(b.counts));
    lines << QStringLiteral("另算含藏干（天干与地支所藏的天干）：%1").arg(countsText(b.withHidden));
    lines << (b.missing.isEmpty() ? QStringLiteral("五行不缺。") : QStringLiteral("缺：%1").arg(b.missing.text()));
    detailsLabel->setText(lines.join(QLatin1Char('\n')));
    QStringList notes;
    for (const QString& n : c.notes)
        notes << QStringLiteral("注：") + n;
    notesLabel->setText(notes.join(QLatin1Char('\n')));
    notesLabel->setVisible(!notes.isEmpty());

    for (Element e : allElements)
        elementBoxes[int(e)]->setChecked(b.proposal.contains(e));
    proposalLabel->setText(b.reason);
    hasResult_ = true;
    updateApply();
}

void BirthDialog::clearResult()
{
    for (int i = 0; i < 4; ++i) {
        pillarLabels[i]->setText(QStringLiteral("—"));
        elementLabels[i]->clear();
    }
    detailsLabel->setText(QStringLiteral("填好出生时间，按“排八字”。"));
    notesLabel->clear();
    notesLabel->hide();
    proposalLabel->clear();
    hasResult_ = false;
    updateApply();
}

void BirthDialog::updateApply()
{
    applyButton->setEnabled(hasResult_ && !chosen().isEmpty());
}

// The birth time is kept as typed, so that the dialog shows it again as the
// user left it.
void BirthDialog::remember(const BirthInput& in)
{
    try {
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
        v = UserSettings(settingsFile_).read(section);
    } catch (const SettingsError& e) {
        messageLabel->setText(QStringLiteral("上次的出生时间读不出来：") + e.message());
        messageLabel->show();
        return;
    }
    bool ok = false;
    const int year = v.value(QStringLiteral("year")).toInt(&ok);
    if (!ok)
        return;
    BirthInput in;
    in.lunar = v.value(QStringLiteral("calendar")) == QLatin1String("lunar");
    in.year = year;
    in.month = v.value(QStringLiteral("month")).toInt();
    in.day = v.value(QStringLiteral("day")).toInt();
    in.leapMonth = v.value(QStringLiteral("leap")) == QLatin1String("1");
    const QTime t = QTime::fromString(v.value(QStringLiteral("time")), QStringLiteral("HH:mm"));
    if (t.isValid())
        in.time = t;
    in.zi = v.value(QStringLiteral("zi")) == QLatin1String("next-day") ? ZiConvention::NextDay : ZiConvention::SameDay;
    setInput(in);
    longitudeEdit->setText(v.value(QStringLiteral("longitude")));
    messageLabel->hide();
    // Shown again without being written again.
    try {
        const Chart c = analysis::makeChart(calendar_, input());
        showChart(c, analysis::balanceOf(c));
        if (!initialChoice_.isEmpty())
            for (Element e : allElements)
                elementBoxes[int(e)]->setChecked(initialChoice_.contains(e));
    } catch (const std::exception&) {
        // A value edited by hand into something that is no birth time: the
        // fields show it, and 排八字 says what is wrong.
    }
}

} // namespace app
