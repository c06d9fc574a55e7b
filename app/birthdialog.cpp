// The dialog "生辰分字": its controls, their layout, its fonts and its fit
// to the screen. What it computes and shows is in birthdialog_chart.cpp.
#include "birthdialog.h"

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
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QStyle>

namespace app {

using analysis::allElements;
using analysis::Element;
using analysis::ElementSet;

namespace {

// A wrapped grey label for the explanations placed under controls.
QLabel* hint(const QString& text)
{
    auto* l = new QLabel(text);
    l->setWordWrap(true);
    l->setStyleSheet(QStringLiteral("color: #555;"));
    return l;
}

// A wrapped label for computed results, mouse-selectable so its text can be copied, and named
// through objectName.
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
    // The buddy makes the label's shortcut focus the control. The accessible name drops the
    // full-width colon, so "时间：" is read as "时间".
    auto* l = new QLabel(text);
    l->setBuddy(control);
    control->setAccessibleName(QString(text).remove(QStringLiteral("：")));
    return l;
}

// Controls side by side, the rest of the row empty.
QHBoxLayout* rowOf(std::initializer_list<QWidget*> widgets)
{
    auto* row = new QHBoxLayout;
    for (QWidget* w : widgets)
        row->addWidget(w);
    row->addStretch();
    return row;
}

// A row of the birth time: its label, the control, and a hint under it.
void inputRow(QGridLayout* g, int row, const QString& label, QWidget* control, const QString& hintText,
              Qt::Alignment alignment = {})
{
    // Uses two grid rows: the hint goes in row + 1 of column 1. That is why callers step by two,
    // using rows 4 and 6, with the compute button at row 8.
    g->addWidget(labelFor(label, control), row, 0);
    g->addWidget(control, row, 1, alignment);
    g->addWidget(hint(hintText), row + 1, 1);
}

// The window's font is set in pixels, where pointSizeF() is -1.
QFont scaledFont(const QFont& f, double factor)
{
    // Scales whichever unit the font uses. A 14 px font at factor 1.8 becomes qRound(25.2) = 25
    // px, and a point-sized font scales its point size.
    QFont big = f;
    if (f.pixelSize() > 0)
        big.setPixelSize(qRound(f.pixelSize() * factor));
    else
        big.setPointSizeF(f.pointSizeF() * factor);
    return big;
}

} // namespace

// ------------------------------------------------------------ BirthDialog

BirthDialog::BirthDialog(analysis::Calendar& calendar, const QString& settingsFile, ElementSet chosen,
                         QWidget* parent)
    : QDialog(parent), calendar_(calendar), settingsFile_(settingsFile), initialChoice_(chosen)
{
    // Controls must exist before recall runs, and fitToScreen comes last because it measures the
    // finished layout.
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

    // The message and stale labels start hidden and take no room until shown.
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
    // Zero margins let each column's contents use the whole fixed width that fitToScreen sets.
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
    // Starts top to bottom; fitToScreen switches to left to right when both columns fit side by
    // side.
    columns_ = new QBoxLayout(QBoxLayout::TopToBottom);
    columns_->addWidget(leftColumn_, 0, Qt::AlignTop | Qt::AlignHCenter);
    columns_->addWidget(rightColumn_, 0, Qt::AlignTop | Qt::AlignHCenter);
    inner->addLayout(columns_);
    inner->addStretch();

    // Only the content scrolls. The button box is added outside the scroll area, so 按此选字 and 关闭
    // stay visible.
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

    // Only the button being switched on acts, and the matching switch-off of its partner is
    // ignored, so each change of calendar calls switchCalendar once.
    connect(gregorianButton, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            switchCalendar(false);
    });
    connect(lunarButton, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            switchCalendar(true);
    });
    // Any edit to the birth inputs marks the chart shown below as stale until it is computed
    // again.
    connect(yearBox, &QSpinBox::valueChanged, this, &BirthDialog::markStale);
    connect(monthBox, &QComboBox::currentIndexChanged, this, &BirthDialog::markStale);
    connect(dayBox, &QComboBox::currentIndexChanged, this, &BirthDialog::markStale);
    connect(leapBox, &QCheckBox::toggled, this, &BirthDialog::markStale);
    connect(timeEdit, &QLineEdit::textChanged, this, [this] {
        showTimeReading();
        markStale();
    });
    // An unknown hour disables the time field and refreshes its reading, since the time no longer
    // counts.
    connect(hourUnknownBox, &QCheckBox::toggled, this, [this](bool unknown) {
        timeEdit->setDisabled(unknown);
        showTimeReading();
        markStale();
    });
    connect(longitudeEdit, &QLineEdit::textChanged, this, &BirthDialog::markStale);
    connect(ziBox, &QComboBox::currentIndexChanged, this, &BirthDialog::markStale);
    connect(computeButton, &QPushButton::clicked, this, [this] { compute(); });
    connect(applyButton, &QPushButton::clicked, this, [this] {
        // Accepting needs a chart that matches the current inputs and at least one ticked element;
        // otherwise the click does nothing and the dialog stays open. preferenceChosen always goes
        // first, and elementsChosen follows only for the strict way.
        if (!isResultCurrent() || chosen().isEmpty())
            return;
        const analysis::ElementPreference p = preference();
        emit preferenceChosen(p);
        if (p.strict)
            emit elementsChosen(p.preferred);
        accept();
    });
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    // applyFonts needs the pillar and strength labels built above, so it runs only after every
    // group exists.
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
    // The Gregorian calendar is the default until recall or the user picks another.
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
    // Defaults to today, as the year, month and day lists below do too.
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
    QHBoxLayout* date = rowOf({yearBox, monthBox, dayBox, leapBox});
    auto* dateLabel = new QLabel(QStringLiteral("日期："));
    dateLabel->setBuddy(yearBox);
    g->addWidget(dateLabel, 1, 0);
    g->addLayout(date, 1, 1);
    // The month and day lists are filled for the Gregorian calendar before today's month and day
    // are chosen by index, e.g. 15 March selects indexes 2 and 14.
    setCalendarShown(false);
    monthBox->setCurrentIndex(QDate::currentDate().month() - 1);
    dayBox->setCurrentIndex(QDate::currentDate().day() - 1);

    timeEdit = new QLineEdit(QStringLiteral("12:00"));
    timeEdit->setObjectName(QStringLiteral("timeEdit"));
    timeEdit->setPlaceholderText(QStringLiteral("例如 08:30"));
    // Wide enough for a sample written time plus 16 px of padding, so typical entries show whole.
    timeEdit->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("8点30分 00")) + 16);
    timeEdit->setToolTip(QStringLiteral("24 小时制，写法随意：0830、8:30、20:15、2015、8点半；只填小时（15）就按整点（15:00）算"));
    timeReadingLabel = new QLabel;
    timeReadingLabel->setObjectName(QStringLiteral("timeReadingLabel"));
    timeReadingLabel->setStyleSheet(QStringLiteral("color: #555;"));
    hourUnknownBox = new QCheckBox(QStringLiteral("时辰不详"));
    hourUnknownBox->setObjectName(QStringLiteral("hourUnknownBox"));
    QHBoxLayout* time = rowOf({timeEdit, timeReadingLabel, hourUnknownBox});
    g->addWidget(labelFor(QStringLiteral("时间："), timeEdit), 2, 0);
    g->addLayout(time, 2, 1);
    g->addWidget(hint(QStringLiteral("北京时间，如出生证所记，24 小时制：0830、8:30、20:15、2015 都行；"
                                     "只填小时按整点算。时辰不详只排年、月、日三柱。")),
                 3, 1);

    longitudeEdit = new QLineEdit;
    longitudeEdit->setObjectName(QStringLiteral("longitudeEdit"));
    longitudeEdit->setPlaceholderText(QStringLiteral("可不填，例如 116.4"));
    longitudeEdit->setMaximumWidth(160);
    // "116°24′30″" and "东经 116.4" are short; a longer text is no longitude.
    longitudeEdit->setMaxLength(maxLongitudeLength);
    inputRow(g, 4, QStringLiteral("出生地经度："), longitudeEdit,
             QStringLiteral("不填就按北京时间排，不作真太阳时修正。填了，日柱、时柱按出生地的真太阳时"
                            "（经度每差 1 度差 4 分钟，另加均时差）；年柱、月柱总按节气交接的时刻。"));

    // The item order defines the meaning of ziBox's index: 0 keeps 23:00–23:59 on the same day,
    // and 1 starts the next day at 23:00.
    ziBox = new QComboBox;
    ziBox->setObjectName(QStringLiteral("ziBox"));
    ziBox->addItem(QStringLiteral("23:00–23:59 为晚子时，日柱仍算当天"));
    ziBox->addItem(QStringLiteral("23:00 起就算第二天（子初换日）"));
    inputRow(g, 6, QStringLiteral("子时："), ziBox, QStringLiteral("0:00–0:59 为早子时，两种算法都算新的一天。"),
             Qt::AlignLeft);

    computeButton = new QPushButton(QStringLiteral("排八字"));
    computeButton->setObjectName(QStringLiteral("computeButton"));
    // As the default button, Enter in the birth fields runs 排八字.
    computeButton->setDefault(true);
    g->addWidget(computeButton, 8, 1, Qt::AlignLeft);
    g->setColumnStretch(1, 1);
    return birth;
}

QWidget* BirthDialog::buildChartGroup()
{
    auto* chart = new QGroupBox(QStringLiteral("八字"));
    // resultGroups_ holds the chart, strength and choice groups at indexes 0, 1 and 2.
    resultGroups_[0] = chart;
    auto* c = new QGridLayout(chart);
    const QStringList titles{QStringLiteral("年柱"), QStringLiteral("月柱"), QStringLiteral("日柱"), QStringLiteral("时柱")};
    // One column per pillar, with the title, the pillar and its elements in rows 0 to 2. The
    // wrapped labels below span all four columns.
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
    // The method text comes from the analysis library, so the dialog shows whichever method the
    // analysis describes.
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
    // elementBoxes is indexed by int(e), in the order of allElements, and every box recomputes the
    // choice when toggled.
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
    // These two radios get their own group, so checking one unchecks only the other.
    auto* way = new QButtonGroup(this);   // apart from the calendar's pair
    way->addButton(preferButton);
    way->addButton(strictButton);
    preferButton->setChecked(true);
    // Only the strict button is connected: switching ways always toggles it, so one signal covers
    // both.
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
    // Pillars are drawn at 1.8 times the dialog font and the verdict at 1.3 times in bold. Both
    // are recomputed when the font changes.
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
    // Clamps the frame's corner into the free area, and the max keeps the range valid when the
    // frame is bigger than the area. With free x 0–1919 and an 800 px frame at x = 1200, x moves
    // to 1120.
    const QPoint to(std::clamp(frame.x(), free.left(), std::max(free.left(), free.right() + 1 - frame.width())),
                    std::clamp(frame.y(), free.top(), std::max(free.top(), free.bottom() + 1 - frame.height())));
    if (to != frame.topLeft())
        move(to);
}

void BirthDialog::changeEvent(QEvent* e)
{
    QDialog::changeEvent(e);
    // A new font changes the base size, so the scaled fonts are recomputed from it.
    if (e->type() == QEvent::FontChange)
        applyFonts();
}

// Columns of a width that keeps lines readable, side by side where the
// screen has room for both; the dialog as large as its content within the
// screen's free area, less room for the window frame. What does not fit
// scrolls, the buttons stay.
void BirthDialog::fitToScreen()
{
    // The parent's screen is asked first, since the dialog itself is not yet shown when this runs
    // from the constructor.
    const QScreen* s = parentWidget() ? parentWidget()->screen() : screen();
    if (!s)
        return;
    const QRect free = s->availableGeometry();
    // Room for a title bar the frame geometry does not yet include, at least one line of text plus
    // 12 px, plus 16 px of slack on each axis.
    const int titleBar = std::max(style()->pixelMetric(QStyle::PM_TitleBarHeight), fontMetrics().height() + 12);
    const QSize room(free.width() - 16, free.height() - titleBar - 16);

    // A column is 44 widths of 字, e.g. 704 px for a 16 px glyph, so two columns need over 1408 px
    // of room plus spacing and chrome.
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
    // Invalidating makes the height below reflect the new direction and widths rather than a
    // cached layout.
    content_->layout()->invalidate();
    // Wrapped labels give a height that depends on width, so it is asked at the chosen content
    // width when the layout supports that.
    const int contentHeight = content_->layout()->hasHeightForWidth() ? content_->layout()->totalHeightForWidth(contentWidth)
                                                                      : content_->sizeHint().height();
    const QSize wanted(contentWidth + scrollBar + outer.left() + outer.right(),
                       contentHeight + layout()->spacing() + buttons_->sizeHint().height() + outer.top() + outer.bottom());
    // Never larger than the room; whatever does not fit scrolls inside the scroll area.
    resize(wanted.boundedTo(room));
}

} // namespace app
