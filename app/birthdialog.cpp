#include "birthdialog.h"

#include "analysis/clocktime.h"
#include "analysis/error.h"
#include "usersettings.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyle>
#include <QTimer>
#include <mutex>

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

const QString section = QStringLiteral("birth");

// The colours the elements are usually drawn in.
const QColor barColours[analysis::elementCount] = {QColor(0xC9, 0xA2, 0x27), QColor(0x3A, 0x8F, 0x3A),
                                                   QColor(0x2F, 0x6F, 0xB5), QColor(0xD0, 0x43, 0x2B),
                                                   QColor(0xA0, 0x70, 0x3A)};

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

QLabel* wrapped(const char* objectName)
{
    auto* l = new QLabel;
    l->setObjectName(QString::fromLatin1(objectName));
    l->setWordWrap(true);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

// A label that names the control beside it, for the eye and for the
// accessibility tree alike.
QLabel* labelFor(const QString& text, QWidget* control)
{
    auto* l = new QLabel(text);
    l->setBuddy(control);
    control->setAccessibleName(QString(text).remove(QStringLiteral("：")));
    return l;
}

// The window's font is set in pixels, where pointSizeF() is -1.
QFont scaledFont(const QFont& f, double factor)
{
    QFont big = f;
    if (f.pixelSize() > 0)
        big.setPixelSize(qRound(f.pixelSize() * factor));
    else
        big.setPointSizeF(f.pointSizeF() * factor);
    return big;
}

// ElementBars to the accessibility tree: static text whose name is what the
// bars show.
class ElementBarsAccessible : public QAccessibleWidget {
public:
    explicit ElementBarsAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::StaticText) {}
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return static_cast<const ElementBars*>(widget())->text();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* elementBarsFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String(ElementBars::staticMetaObject.className()) && object && object->isWidgetType())
        return new ElementBarsAccessible(static_cast<QWidget*>(object));
    return nullptr;
}

} // namespace

// ------------------------------------------------------------ ElementBars

ElementBars::ElementBars(const QString& caption, QWidget* parent) : QWidget(parent), caption_(caption)
{
    static std::once_flag installed;
    std::call_once(installed, [] { QAccessible::installFactory(elementBarsFactory); });
    setAccessibleName(caption);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void ElementBars::setBars(const std::array<int, analysis::elementCount>& values,
                          const std::array<QString, analysis::elementCount>& texts)
{
    values_ = values;
    texts_ = texts;
    updateGeometry();
    update();
    QAccessibleEvent e(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&e);
}

void ElementBars::clear() { setBars({}, {}); }

QString ElementBars::text() const
{
    QStringList parts;
    for (Element e : allElements)
        if (!texts_[int(e)].isEmpty())
            parts << QString(analysis::elementChar(e)) + QLatin1Char(' ') + texts_[int(e)];
    return parts.isEmpty() ? caption_ : caption_ + QStringLiteral("：") + parts.join(QStringLiteral("、"));
}

QSize ElementBars::sizeHint() const
{
    const QFontMetrics fm(font());
    int textWidth = fm.horizontalAdvance(QStringLiteral("00（含藏干 00）"));
    for (const QString& t : texts_)
        textWidth = std::max(textWidth, fm.horizontalAdvance(t));
    return {fm.horizontalAdvance(QStringLiteral("金")) + 8 + fm.height() * 8 + 6 + textWidth,
            analysis::elementCount * (fm.height() + 4)};
}

QSize ElementBars::minimumSizeHint() const
{
    const QFontMetrics fm(font());
    return {fm.height() * 8, analysis::elementCount * (fm.height() + 4)};
}

void ElementBars::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QFontMetrics fm(font());
    const int row = fm.height() + 4;
    const int labelWidth = fm.horizontalAdvance(QStringLiteral("金")) + 8;
    int textWidth = 0;
    for (const QString& t : texts_)
        textWidth = std::max(textWidth, fm.horizontalAdvance(t));
    const int barSpace = std::max(fm.height() * 2, width() - labelWidth - textWidth - 6);
    const int most = std::max(1, *std::max_element(values_.begin(), values_.end()));
    const QColor textColour = palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText);
    for (Element e : allElements) {
        const int i = int(e);
        const int y = i * row;
        p.setPen(textColour);
        p.drawText(QRect(0, y, labelWidth, row), Qt::AlignVCenter | Qt::AlignLeft, QString(analysis::elementChar(e)));
        const int length = values_[i] * barSpace / most;
        QColor c = barColours[i];
        if (!isEnabled())
            c.setAlpha(90);
        p.fillRect(QRect(labelWidth, y + 3, length, row - 6), c);
        p.drawText(QRect(labelWidth + length + 6, y, width(), row), Qt::AlignVCenter | Qt::AlignLeft, texts_[i]);
    }
}

// ------------------------------------------------------------ BirthDialog

BirthDialog::BirthDialog(analysis::Calendar& calendar, const QString& settingsFile, ElementSet chosen,
                         QWidget* parent)
    : QDialog(parent), calendar_(calendar), settingsFile_(settingsFile), initialChoice_(chosen)
{
    setObjectName(QStringLiteral("BirthDialog"));
    setWindowTitle(QStringLiteral("生辰分字"));
    buildControls();
    recall();
    fitToScreen();
}

void BirthDialog::buildControls()
{
    content_ = new QWidget;
    content_->setObjectName(QStringLiteral("birthContent"));
    auto* inner = new QVBoxLayout(content_);

    messageLabel = new QLabel;
    messageLabel->setObjectName(QStringLiteral("messageLabel"));
    messageLabel->setWordWrap(true);
    messageLabel->setStyleSheet(QStringLiteral("color: #b00000;"));
    messageLabel->hide();
    staleLabel = new QLabel(QStringLiteral("出生时间改过了：下面还是改动之前的八字。按“排八字”重新排。"));
    staleLabel->setObjectName(QStringLiteral("staleLabel"));
    staleLabel->setWordWrap(true);
    staleLabel->setStyleSheet(
        QStringLiteral("color: #7a4a00; background: #fff1c2; border: 1px solid #e0b000; padding: 4px;"));
    staleLabel->hide();

    // Two columns where the screen is wide enough (fitToScreen): the birth
    // time and its chart, then the strength and the choice.
    leftColumn_ = new QWidget;
    auto* left = new QVBoxLayout(leftColumn_);
    left->setContentsMargins(0, 0, 0, 0);
    left->addWidget(buildBirthGroup());
    left->addWidget(messageLabel);
    left->addWidget(staleLabel);
    left->addWidget(buildChartGroup());
    left->addStretch();
    rightColumn_ = new QWidget;
    auto* right = new QVBoxLayout(rightColumn_);
    right->setContentsMargins(0, 0, 0, 0);
    right->addWidget(buildStrengthGroup());
    right->addWidget(buildChoiceGroup());
    right->addStretch();
    columns_ = new QBoxLayout(QBoxLayout::TopToBottom);
    columns_->addWidget(leftColumn_, 0, Qt::AlignTop | Qt::AlignHCenter);
    columns_->addWidget(rightColumn_, 0, Qt::AlignTop | Qt::AlignHCenter);
    inner->addLayout(columns_);
    inner->addStretch();

    scroll_ = new QScrollArea;
    scroll_->setObjectName(QStringLiteral("birthScroll"));
    scroll_->setWidget(content_);
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    auto* buttons = new QDialogButtonBox;
    buttons_ = buttons;
    applyButton = buttons->addButton(QStringLiteral("按此选字"), QDialogButtonBox::AcceptRole);
    applyButton->setObjectName(QStringLiteral("applyButton"));
    closeButton = buttons->addButton(QStringLiteral("关闭"), QDialogButtonBox::RejectRole);
    closeButton->setObjectName(QStringLiteral("closeButton"));

    auto* whole = new QVBoxLayout(this);
    whole->addWidget(scroll_, 1);
    whole->addWidget(buttons);

    connect(gregorianButton, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            switchCalendar(false);
    });
    connect(lunarButton, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            switchCalendar(true);
    });
    connect(yearBox, &QSpinBox::valueChanged, this, &BirthDialog::markStale);
    connect(monthBox, &QComboBox::currentIndexChanged, this, &BirthDialog::markStale);
    connect(dayBox, &QComboBox::currentIndexChanged, this, &BirthDialog::markStale);
    connect(leapBox, &QCheckBox::toggled, this, &BirthDialog::markStale);
    connect(timeEdit, &QLineEdit::textChanged, this, [this] {
        showTimeReading();
        markStale();
    });
    connect(hourUnknownBox, &QCheckBox::toggled, this, [this](bool unknown) {
        timeEdit->setDisabled(unknown);
        showTimeReading();
        markStale();
    });
    connect(longitudeEdit, &QLineEdit::textChanged, this, &BirthDialog::markStale);
    connect(ziBox, &QComboBox::currentIndexChanged, this, &BirthDialog::markStale);
    connect(computeButton, &QPushButton::clicked, this, [this] { compute(); });
    connect(applyButton, &QPushButton::clicked, this, [this] {
        if (!isResultCurrent() || chosen().isEmpty())
            return;
        const analysis::ElementPreference p = preference();
        emit preferenceChosen(p);
        if (p.strict)
            emit elementsChosen(p.preferred);
        accept();
    });
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    applyFonts();
    clearResult();
}

QWidget* BirthDialog::buildBirthGroup()
{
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
    yearBox->setAccessibleName(QStringLiteral("出生年份"));
    monthBox = new QComboBox;
    monthBox->setObjectName(QStringLiteral("monthBox"));
    monthBox->setAccessibleName(QStringLiteral("出生月份"));
    dayBox = new QComboBox;
    dayBox->setObjectName(QStringLiteral("dayBox"));
    dayBox->setMaxVisibleItems(16);
    dayBox->setAccessibleName(QStringLiteral("出生日"));
    leapBox = new QCheckBox(QStringLiteral("闰月"));
    leapBox->setObjectName(QStringLiteral("leapBox"));
    auto* date = new QHBoxLayout;
    date->addWidget(yearBox);
    date->addWidget(monthBox);
    date->addWidget(dayBox);
    date->addWidget(leapBox);
    date->addStretch();
    auto* dateLabel = new QLabel(QStringLiteral("日期："));
    dateLabel->setBuddy(yearBox);
    g->addWidget(dateLabel, 1, 0);
    g->addLayout(date, 1, 1);
    setCalendarShown(false);
    monthBox->setCurrentIndex(QDate::currentDate().month() - 1);
    dayBox->setCurrentIndex(QDate::currentDate().day() - 1);

    timeEdit = new QLineEdit(QStringLiteral("12:00"));
    timeEdit->setObjectName(QStringLiteral("timeEdit"));
    timeEdit->setPlaceholderText(QStringLiteral("例如 08:30"));
    timeEdit->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("8点30分 00")) + 16);
    timeEdit->setToolTip(QStringLiteral("24 小时制，写法随意：0830、8:30、20:15、2015、8点半；只填小时（15）就按整点（15:00）算"));
    timeReadingLabel = new QLabel;
    timeReadingLabel->setObjectName(QStringLiteral("timeReadingLabel"));
    timeReadingLabel->setStyleSheet(QStringLiteral("color: #555;"));
    hourUnknownBox = new QCheckBox(QStringLiteral("时辰不详"));
    hourUnknownBox->setObjectName(QStringLiteral("hourUnknownBox"));
    auto* time = new QHBoxLayout;
    time->addWidget(timeEdit);
    time->addWidget(timeReadingLabel);
    time->addWidget(hourUnknownBox);
    time->addStretch();
    g->addWidget(labelFor(QStringLiteral("时间："), timeEdit), 2, 0);
    g->addLayout(time, 2, 1);
    g->addWidget(hint(QStringLiteral("北京时间，如出生证所记，24 小时制：0830、8:30、20:15、2015 都行；"
                                     "只填小时按整点算。时辰不详只排年、月、日三柱。")),
                 3, 1);

    longitudeEdit = new QLineEdit;
    longitudeEdit->setObjectName(QStringLiteral("longitudeEdit"));
    longitudeEdit->setPlaceholderText(QStringLiteral("可不填，例如 116.4"));
    longitudeEdit->setMaximumWidth(160);
    g->addWidget(labelFor(QStringLiteral("出生地经度："), longitudeEdit), 4, 0);
    g->addWidget(longitudeEdit, 4, 1);
    g->addWidget(hint(QStringLiteral("不填就按北京时间排，不作真太阳时修正。填了，日柱、时柱按出生地的真太阳时"
                                     "（经度每差 1 度差 4 分钟，另加均时差）；年柱、月柱总按节气交接的时刻。")),
                 5, 1);

    ziBox = new QComboBox;
    ziBox->setObjectName(QStringLiteral("ziBox"));
    ziBox->addItem(QStringLiteral("23:00–23:59 为晚子时，日柱仍算当天"));
    ziBox->addItem(QStringLiteral("23:00 起就算第二天（子初换日）"));
    g->addWidget(labelFor(QStringLiteral("子时："), ziBox), 6, 0);
    g->addWidget(ziBox, 6, 1, Qt::AlignLeft);
    g->addWidget(hint(QStringLiteral("0:00–0:59 为早子时，两种算法都算新的一天。")), 7, 1);

    computeButton = new QPushButton(QStringLiteral("排八字"));
    computeButton->setObjectName(QStringLiteral("computeButton"));
    computeButton->setDefault(true);
    g->addWidget(computeButton, 8, 1, Qt::AlignLeft);
    g->setColumnStretch(1, 1);
    return birth;
}

QWidget* BirthDialog::buildChartGroup()
{
    auto* chart = new QGroupBox(QStringLiteral("八字"));
    resultGroups_[0] = chart;
    auto* c = new QGridLayout(chart);
    const QStringList titles{QStringLiteral("年柱"), QStringLiteral("月柱"), QStringLiteral("日柱"), QStringLiteral("时柱")};
    for (int i = 0; i < 4; ++i) {
        auto* title = new QLabel(titles[i]);
        title->setAlignment(Qt::AlignCenter);
        pillarLabels[i] = new QLabel;
        pillarLabels[i]->setObjectName(QStringLiteral("pillarLabel%1").arg(i));
        pillarLabels[i]->setAlignment(Qt::AlignCenter);
        pillarLabels[i]->setTextInteractionFlags(Qt::TextSelectableByMouse);
        elementLabels[i] = new QLabel;
        elementLabels[i]->setObjectName(QStringLiteral("elementLabel%1").arg(i));
        elementLabels[i]->setAlignment(Qt::AlignCenter);
        c->addWidget(title, 0, i);
        c->addWidget(pillarLabels[i], 1, i);
        c->addWidget(elementLabels[i], 2, i);
    }
    termLabel = wrapped("termLabel");
    termLabel->setStyleSheet(QStringLiteral("background: #fff1c2; border: 1px solid #e0b000; padding: 4px;"));
    c->addWidget(termLabel, 3, 0, 1, 4);
    detailsLabel = wrapped("detailsLabel");
    c->addWidget(detailsLabel, 4, 0, 1, 4);
    notesLabel = wrapped("notesLabel");
    c->addWidget(notesLabel, 5, 0, 1, 4);
    auto* countTitle = new QLabel(QStringLiteral("另看五行个数（天干与地支本气，括号里连地支藏干一起数）："));
    countTitle->setWordWrap(true);
    c->addWidget(countTitle, 6, 0, 1, 4);
    countBars = new ElementBars(QStringLiteral("五行个数"));
    countBars->setObjectName(QStringLiteral("countBars"));
    c->addWidget(countBars, 7, 0, 1, 4);
    missingLabel = wrapped("missingLabel");
    c->addWidget(missingLabel, 8, 0, 1, 4);
    return chart;
}

QWidget* BirthDialog::buildStrengthGroup()
{
    auto* box = new QGroupBox(QStringLiteral("日主强弱与喜用"));
    resultGroups_[1] = box;
    auto* v = new QVBoxLayout(box);
    strengthLabel = wrapped("strengthLabel");
    v->addWidget(strengthLabel);
    explanationLabel = wrapped("explanationLabel");
    v->addWidget(explanationLabel);
    v->addWidget(new QLabel(QStringLiteral("五行力量（分）：")));
    forceBars = new ElementBars(QStringLiteral("五行力量"));
    forceBars->setObjectName(QStringLiteral("forceBars"));
    v->addWidget(forceBars);
    methodLabel = hint(analysis::strengthMethodText());
    methodLabel->setObjectName(QStringLiteral("methodLabel"));
    v->addWidget(methodLabel);
    return box;
}

QWidget* BirthDialog::buildChoiceGroup()
{
    auto* pick = new QGroupBox(QStringLiteral("名字宜带的五行（喜用）"));
    resultGroups_[2] = pick;
    auto* p = new QVBoxLayout(pick);
    auto* boxes = new QHBoxLayout;
    for (Element e : allElements) {
        auto* b = new QCheckBox(QString(analysis::elementChar(e)));
        b->setObjectName(QStringLiteral("elementBox%1").arg(int(e)));
        b->setAccessibleName(QStringLiteral("名字宜带%1").arg(analysis::elementChar(e)));
        elementBoxes[int(e)] = b;
        boxes->addWidget(b);
        connect(b, &QCheckBox::toggled, this, &BirthDialog::updateChoice);
    }
    boxes->addStretch();
    p->addLayout(boxes);
    avoidLabel = wrapped("avoidLabel");
    p->addWidget(avoidLabel);
    proposalLabel = wrapped("proposalLabel");
    p->addWidget(proposalLabel);

    preferButton = new QRadioButton(QStringLiteral("优先带这些五行的字（默认）"));
    preferButton->setObjectName(QStringLiteral("preferButton"));
    strictButton = new QRadioButton(QStringLiteral("只留这些五行的字"));
    strictButton->setObjectName(QStringLiteral("strictButton"));
    auto* way = new QButtonGroup(this);   // apart from the calendar's pair
    way->addButton(preferButton);
    way->addButton(strictButton);
    preferButton->setChecked(true);
    connect(strictButton, &QRadioButton::toggled, this, &BirthDialog::updateChoice);
    p->addWidget(new QLabel(QStringLiteral("“按此选字”之后：")));
    p->addWidget(preferButton);
    p->addWidget(hint(QStringLiteral("　　名字带喜用的排在前面，带忌的靠后；“去金”…“去土”照旧。")));
    p->addWidget(strictButton);
    p->addWidget(hint(QStringLiteral("　　勾上其他五行的“去X”：名字的每个字都只用这些五行，别的字都不要。")));
    p->addWidget(hint(QStringLiteral("说明：命理各家说法不一，上面只是一种简化算法，仅供参考，不是定论；"
                                     "五个框可以自己改。")));
    return pick;
}

void BirthDialog::applyFonts()
{
    const QFont big = scaledFont(font(), 1.8);
    for (QLabel* l : pillarLabels)
        l->setFont(big);
    QFont verdict = scaledFont(font(), 1.3);
    verdict.setBold(true);
    strengthLabel->setFont(verdict);
}

// Qt centres a dialog on its parent and keeps it on the screen, but without
// its own frame: the frame may stick out by a few pixels, or more where the
// window system adds a title bar late.
void BirthDialog::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    const QScreen* s = screen();
    if (!s)
        return;
    const QRect free = s->availableGeometry();
    const QRect frame = frameGeometry();
    const QPoint to(std::clamp(frame.x(), free.left(), std::max(free.left(), free.right() + 1 - frame.width())),
                    std::clamp(frame.y(), free.top(), std::max(free.top(), free.bottom() + 1 - frame.height())));
    if (to != frame.topLeft())
        move(to);
}

void BirthDialog::changeEvent(QEvent* e)
{
    QDialog::changeEvent(e);
    if (e->type() == QEvent::FontChange)
        applyFonts();
}

// Columns of a width that keeps lines readable, side by side where the
// screen has room for both; the dialog as large as its content within the
// screen's free area, less room for the window frame. What does not fit
// scrolls, the buttons stay.
void BirthDialog::fitToScreen()
{
    const QScreen* s = parentWidget() ? parentWidget()->screen() : screen();
    if (!s)
        return;
    const QRect free = s->availableGeometry();
    const int titleBar = std::max(style()->pixelMetric(QStyle::PM_TitleBarHeight), fontMetrics().height() + 12);
    const QSize room(free.width() - 16, free.height() - titleBar - 16);

    const int column = 44 * fontMetrics().horizontalAdvance(QChar(u'字'));
    leftColumn_->setFixedWidth(column);
    rightColumn_->setFixedWidth(column);
    const QMargins outer = layout()->contentsMargins();
    const QMargins inner = content_->layout()->contentsMargins();
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int chrome = outer.left() + outer.right() + inner.left() + inner.right() + scrollBar;
    const bool twoColumns = 2 * column + columns_->spacing() + chrome <= room.width();
    columns_->setDirection(twoColumns ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    const int contentWidth = (twoColumns ? 2 * column + columns_->spacing() : column) + inner.left() + inner.right();
    content_->layout()->invalidate();
    const int contentHeight = content_->layout()->hasHeightForWidth() ? content_->layout()->totalHeightForWidth(contentWidth)
                                                                      : content_->sizeHint().height();
    const QSize wanted(contentWidth + scrollBar + outer.left() + outer.right(),
                       contentHeight + layout()->spacing() + buttons_->sizeHint().height() + outer.top() + outer.bottom());
    resize(wanted.boundedTo(room));
}

// The month and day lists of one calendar, keeping the positions chosen.
void BirthDialog::setCalendarShown(bool lunar)
{
    ++quietInput_;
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
    --quietInput_;
}

// The same day in the other calendar, when the one entered exists: the
// birth is the same, so the chart shown stays current.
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
    ++quietInput_;
    setCalendarShown(lunar);
    if (converted) {
        yearBox->setValue(converted->year);
        monthBox->setCurrentIndex(converted->month - 1);
        dayBox->setCurrentIndex(converted->day - 1);
        leapBox->setChecked(converted->leapMonth);
    }
    --quietInput_;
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
    in.leapMonth = in.lunar && leapBox->isChecked();
    if (!hourUnknownBox->isChecked())
        in.time = analysis::parseClockTime(timeEdit->text()).time;
    in.longitude = analysis::parseLongitude(longitudeEdit->text());
    in.zi = ziBox->currentIndex() == 1 ? ZiConvention::NextDay : ZiConvention::SameDay;
    return in;
}

void BirthDialog::setInput(const BirthInput& in)
{
    ++quietInput_;
    shownLunar_ = in.lunar;   // the fields are set below, not converted
    (in.lunar ? lunarButton : gregorianButton)->setChecked(true);
    setCalendarShown(in.lunar);
    yearBox->setValue(in.year);
    monthBox->setCurrentIndex(std::clamp(in.month, 1, 12) - 1);
    dayBox->setCurrentIndex(std::clamp(in.day, 1, dayBox->count()) - 1);
    leapBox->setChecked(in.lunar && in.leapMonth);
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
    messageLabel->hide();
    BirthInput in;
    try {
        in = input();
        showChart(analysis::makeChart(calendar_, in));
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

    readingAvoids_ = r.unfavourable;
    for (Element e : allElements)
        elementBoxes[int(e)]->setChecked(r.favourable.contains(e));
    proposalLabel->setText(QStringLiteral("建议：%1，名字宜带%2（已勾上）。")
                               .arg(analysis::strengthName(r.strength), r.favourable.text()));
    hasResult_ = true;
    stale_ = false;
    staleLabel->hide();
    for (QGroupBox* g : resultGroups_)
        g->setEnabled(true);
    updateChoice();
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
    readingAvoids_ = {};
    hasResult_ = false;
    stale_ = false;
    staleLabel->hide();
    for (QGroupBox* g : resultGroups_)
        g->setEnabled(true);
    updateChoice();
}

// An input changed by the user: the result shown is that of the old input.
void BirthDialog::markStale()
{
    if (quietInput_ > 0 || !hasResult_ || stale_)
        return;
    stale_ = true;
    staleLabel->show();
    for (QGroupBox* g : resultGroups_)
        g->setEnabled(false);
    updateChoice();
}

void BirthDialog::showTimeReading()
{
    if (hourUnknownBox->isChecked() || timeEdit->text().trimmed().isEmpty()) {
        timeReadingLabel->clear();
        return;
    }
    try {
        const analysis::TypedTime t = analysis::parseClockTime(timeEdit->text());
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
    applyButton->setEnabled(isResultCurrent() && !p.preferred.isEmpty());
    applyButton->setToolTip(stale_ ? QStringLiteral("出生时间改过了，先按“排八字”")
                                   : QStringLiteral("关闭本窗口，按所选五行选字"));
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
    ++quietInput_;
    longitudeEdit->setText(v.value(QStringLiteral("longitude")));
    --quietInput_;
    messageLabel->hide();
    // Shown again without being written again.
    try {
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
