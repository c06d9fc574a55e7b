/*
 * Draws the application's own window chrome in place of the platform frame. SkinFrame covers the
 * window, paints its border and background, stacks a TitleBar above a content widget, and starts
 * system resizes from its edges. TitleBar paints the gradient, pinstripes and centred caption,
 * owns four TitleButtons and a system menu wired to the window's show and close slots, and filters
 * the window's events to repaint when its state or title changes. applySkin sets the style, font,
 * palette and style sheet for the whole application.
 */
#include "skin.h"

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyleFactory>
#include <QVBoxLayout>
#include <QWindow>

namespace app {

namespace {
// Shared by the title buttons' outline, the title bar's bottom line and the frame's border;
// kBackground also fills the frame and becomes the palette's Window colour.
const QColor kBorder(0x7F, 0x7F, 0x7F);
const QColor kBackground(0xE7, 0xE7, 0xE7);

// Rules match only widgets that carry these object names or the skin="mac" property, so a control
// named otherwise keeps the Fusion look.
const char* const kStyleSheet = R"css(
QLineEdit#suiEdit1, QPlainTextEdit#suiMemo1, QComboBox#suiComboBox1, QComboBox#suiComboBox2 {
    border: 1px solid #7F7F7F;
    background: #FFFFFF;
}
QPushButton[skin="mac"] {
    border: 1px solid #7F7F7F;
    border-radius: 5px;
    padding: 0 4px;
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #FFFFFF, stop:0.5 #EDEDED, stop:1 #D2D2D2);
}
QPushButton[skin="mac"]:hover { border-color: #3973C4; }
QPushButton[skin="mac"]:pressed {
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #B8B8B8, stop:1 #D8D8D8);
}
QPushButton[skin="mac"]:disabled { color: #9A9A9A; border-color: #B0B0B0; }
QToolButton#poetryButton {
    border: 1px solid #7F7F7F;
    border-radius: 5px;
    padding: 1px 18px 1px 6px;
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #FFFFFF, stop:0.5 #EDEDED, stop:1 #D2D2D2);
}
QToolButton#poetryButton:hover { border-color: #3973C4; }
QToolButton#poetryButton:pressed {
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #B8B8B8, stop:1 #D8D8D8);
}
QToolButton#poetryButton::menu-button {
    border-left: 1px solid #7F7F7F;
    border-top-right-radius: 5px;
    border-bottom-right-radius: 5px;
    width: 16px;
}
/* The control that has the keyboard focus shows it: a frame of the title
   bar's blue, two pixels wide where the skin draws one. */
QPushButton[skin="mac"]:focus, QToolButton#poetryButton:focus { border: 2px solid #1F4E9A; }
QLineEdit#suiEdit1:focus, QPlainTextEdit#suiMemo1:focus, QComboBox#suiComboBox1:focus, QComboBox#suiComboBox2:focus {
    border: 2px solid #1F4E9A;
}
QTabWidget#suiPageControl1 > QTabBar::tab:focus { border: 2px solid #1F4E9A; border-bottom: none; }
QTabWidget#suiPageControl1::pane { border: 1px solid #7F7F7F; top: -1px; background: #E7E7E7; }
QTabWidget#suiPageControl1::tab-bar { left: 10px; }
QTabWidget#suiPageControl1 > QTabBar::tab {
    border: 1px solid #7F7F7F;
    border-bottom: none;
    border-top-left-radius: 4px;
    border-top-right-radius: 4px;
    padding: 2px 10px;
    margin-right: 1px;
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #F4F4F4, stop:1 #CFCFCF);
}
QTabWidget#suiPageControl1 > QTabBar::tab:selected { background: #E7E7E7; }
QFrame#Panel1 { background: #E7E7E7; }
)css";
}

// -------------------------------------------------------------- TitleButton

TitleButton::TitleButton(Glyph glyph, QWidget* parent) : QAbstractButton(parent), glyph_(glyph)
{
    // Clicking a title button leaves the keyboard focus on the window's controls.
    setFocusPolicy(Qt::NoFocus);
    // Without its own cursor the button would inherit a resize cursor that SkinFrame set on itself
    // while the pointer crossed a grip.
    setCursor(Qt::ArrowCursor);
}

void TitleButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The 1.5 inset puts the 1-pixel pen on pixel centres inside the widget; a 17x17 button gives
    // a 14x14 frame.
    const QRectF r = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    const bool hot = underMouse();
    // Pressed takes precedence over hover; the Close button alone swaps its hover face for a
    // reddish one.
    QColor face = isDown() ? QColor(0x9A, 0x9A, 0x9A) : hot ? QColor(0xFF, 0xFF, 0xFF) : QColor(0xE0, 0xE0, 0xE0);
    if (glyph_ == Glyph::Close && hot)
        face = QColor(0xE8, 0x6A, 0x5E);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, face.lighter(115));
    g.setColorAt(1, face.darker(112));
    p.setPen(QPen(kBorder, 1));
    p.setBrush(g);
    p.drawRoundedRect(r, 3, 3);

    p.setPen(QPen(Qt::black, 1.4, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Glyphs sit 4 pixels inside the frame: the 14x14 frame of a 17x17 button leaves a 6x6 glyph
    // box.
    const QRectF in = r.adjusted(4, 4, -4, -4);
    switch (glyph_) {
    case Glyph::SystemMenu:
        // The system menu glyph is a filled disc, so the pen is switched off and a brush set
        // instead of the line pen above.
        p.setBrush(QColor(0x39, 0x73, 0xC4));
        p.setPen(Qt::NoPen);
        p.drawEllipse(in);
        break;
    case Glyph::Minimize:
        p.drawLine(QPointF(in.left(), in.bottom()), QPointF(in.right(), in.bottom()));
        break;
    case Glyph::Maximize:
        p.drawRect(in);
        break;
    case Glyph::Close:
        p.drawLine(in.topLeft(), in.bottomRight());
        p.drawLine(in.topRight(), in.bottomLeft());
        break;
    }
}

// ----------------------------------------------------------------- TitleBar

TitleBar::TitleBar(QWidget* window, QWidget* parent) : QWidget(parent), window_(window)
{
    setObjectName(QStringLiteral("titleBar"));
    // The bar's height is the class constant of 22 pixels.
    setFixedHeight(height);
    sysMenu_ = new TitleButton(TitleButton::Glyph::SystemMenu, this);
    sysMenu_->setObjectName(QStringLiteral("systemMenuButton"));
    min_ = new TitleButton(TitleButton::Glyph::Minimize, this);
    min_->setObjectName(QStringLiteral("minimizeButton"));
    max_ = new TitleButton(TitleButton::Glyph::Maximize, this);
    max_->setObjectName(QStringLiteral("maximizeButton"));
    close_ = new TitleButton(TitleButton::Glyph::Close, this);
    close_->setObjectName(QStringLiteral("closeButton"));
    sysMenu_->setToolTip(QStringLiteral("系统菜单"));
    min_->setToolTip(QStringLiteral("最小化"));
    max_->setToolTip(QStringLiteral("最大化"));
    close_->setToolTip(QStringLiteral("关闭"));

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(3, 2, 3, 2);
    row->setSpacing(2);
    row->addWidget(sysMenu_);
    // The stretch keeps the system menu button at the left and pushes the other three buttons to
    // the right edge.
    row->addStretch(1);
    row->addWidget(min_);
    row->addWidget(max_);
    row->addWidget(close_);

    menu_ = new QMenu(this);
    menu_->setObjectName(QStringLiteral("systemMenu"));
    QAction* restore = menu_->addAction(QStringLiteral("还原(&R)"), window_, &QWidget::showNormal);
    QAction* minimize = menu_->addAction(QStringLiteral("最小化(&N)"), window_, &QWidget::showMinimized);
    QAction* maximize = menu_->addAction(QStringLiteral("最大化(&X)"), window_, &QWidget::showMaximized);
    menu_->addSeparator();
    menu_->addAction(QStringLiteral("关闭(&C)"), window_, &QWidget::close)->setShortcut(QKeySequence(QStringLiteral("Alt+F4")));
    // Enabled states are recomputed each time the menu opens: a maximized window gets restore and
    // minimize but not maximize, and a minimized one gets restore and maximize.
    connect(menu_, &QMenu::aboutToShow, this, [this, restore, minimize, maximize] {
        const bool maxed = window_->isMaximized();
        restore->setEnabled(maxed || window_->isMinimized());
        maximize->setEnabled(!maxed);
        minimize->setEnabled(!window_->isMinimized());
    });

    connect(sysMenu_, &QAbstractButton::clicked, this,
            [this] { menu_->popup(sysMenu_->mapToGlobal(QPoint(0, sysMenu_->height()))); });
    connect(min_, &QAbstractButton::clicked, window_, &QWidget::showMinimized);
    connect(max_, &QAbstractButton::clicked, this, &TitleBar::toggleMaximized);
    connect(close_, &QAbstractButton::clicked, window_, &QWidget::close);
    // Lets the bar hear the window's state and title changes, which it does not otherwise receive.
    window_->installEventFilter(this);
}

// Shared by the maximize button and a double click on the bar.
void TitleBar::toggleMaximized()
{
    if (window_->isMaximized())
        window_->showNormal();
    else
        window_->showMaximized();
}

void TitleBar::updateMaximizeState()
{
    // The tooltip names what a click will do: restore when maximized, maximize otherwise.
    max_->setToolTip(window_->isMaximized() ? QStringLiteral("还原") : QStringLiteral("最大化"));
}

bool TitleBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window_ && (event->type() == QEvent::WindowStateChange || event->type() == QEvent::WindowTitleChange)) {
        updateMaximizeState();
        update();
    }
    // The base result is returned, so the window's own events are never swallowed here.
    return QWidget::eventFilter(watched, event);
}

void TitleBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect r = rect();
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, QColor(0xF2, 0xF2, 0xF2));
    g.setColorAt(1, QColor(0xC8, 0xC8, 0xC8));
    p.fillRect(r, g);
    // The pinstripes of the classic look.
    p.setPen(QColor(0xFF, 0xFF, 0xFF, 90));
    // One pinstripe every second row, from y=3 up to two rows short of the bottom: for 22 pixels,
    // y=3, 5, …, 19.
    for (int y = 3; y < r.height() - 2; y += 2)
        p.drawLine(r.left(), y, r.right(), y);
    p.setPen(kBorder);
    p.drawLine(r.bottomLeft(), r.bottomRight());

    QFont f(QStringLiteral("Tahoma"));
    f.setPointSize(8);
    f.setBold(true);
    p.setFont(f);
    const QString caption = window_->windowTitle();
    // The caption box is the text width plus 16 pixels of padding.
    const int w = p.fontMetrics().horizontalAdvance(caption) + 16;
    QRect cap((r.width() - w) / 2, 0, w, r.height());
    // Centred, then clipped to the gap between the system menu button and the minimize button, 4
    // pixels clear of each, so a long title never runs under a button.
    cap = cap.intersected(r.adjusted(sysMenu_->geometry().right() + 4, 0, -(r.width() - min_->geometry().left()) - 4, 0));
    // The backing strip leaves 3 pixels of gradient above and below.
    p.fillRect(cap.adjusted(0, 3, 0, -3), QColor(0xE4, 0xE4, 0xE4));
    p.setPen(Qt::black);
    // Text elided to 4 pixels less than the box so it does not touch the box's ends.
    p.drawText(cap, Qt::AlignCenter, p.fontMetrics().elidedText(caption, Qt::ElideRight, cap.width() - 4));
}

void TitleBar::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(e);
    QWindow* handle = window_->windowHandle();
    // The frame's top margin is 1 pixel, so the top resize grip lies inside the title bar; a press
    // in its first `edge` rows resizes instead of moving.
    if (e->position().y() < SkinFrame::edge && !window_->isMaximized() && handle
        && handle->startSystemResize(Qt::TopEdge))
        return;
    // Falls back to moving the window by hand when there is no native handle or the platform
    // refuses a system move; a maximized window also lands here but mouseMoveEvent ignores it.
    manualDrag_ = !(handle && !window_->isMaximized() && handle->startSystemMove());
    // The fallback keeps the pressed point under the cursor: the window's top-left follows the
    // cursor minus this offset.
    dragOffset_ = e->globalPosition().toPoint() - window_->frameGeometry().topLeft();
}

void TitleBar::mouseMoveEvent(QMouseEvent* e)
{
    if (manualDrag_ && (e->buttons() & Qt::LeftButton) && !window_->isMaximized())
        window_->move(e->globalPosition().toPoint() - dragOffset_);
}

// Any release ends the fallback drag, so a later move without a press does nothing.
void TitleBar::mouseReleaseEvent(QMouseEvent*) { manualDrag_ = false; }

void TitleBar::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton)
        toggleMaximized();
}

// ---------------------------------------------------------------- SkinFrame

SkinFrame::SkinFrame(QWidget* window) : QWidget(window), window_(window)
{
    setObjectName(QStringLiteral("suiForm1"));
    // Tracking delivers moves without a pressed button, so the resize cursor updates as the
    // pointer hovers.
    setMouseTracking(true);
    auto* column = new QVBoxLayout(this);
    // Left, right and bottom margins of `edge` pixels leave the frame's own area as the grip
    // there; the top grip is handled by TitleBar.
    column->setContentsMargins(edge, 1, edge, edge);
    column->setSpacing(0);
    title_ = new TitleBar(window, this);
    content_ = new QWidget(this);
    content_->setObjectName(QStringLiteral("suiFormClient"));
    column->addWidget(title_);
    column->addWidget(content_, 1);
}

void SkinFrame::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), kBackground);
    p.setPen(kBorder);
    // Shrunk by one so the 1-pixel rectangle's right and bottom lines stay inside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

Qt::Edges SkinFrame::edgesAt(const QPoint& pos) const
{
    // A maximized window has no grips: no edges means no resize and the default cursor.
    if (window_->isMaximized())
        return {};
    Qt::Edges edges;
    // Edges combine at corners: on a 744x513 frame, the point (1, 511) gives left and bottom.
    if (pos.x() < edge)
        edges |= Qt::LeftEdge;
    if (pos.x() >= width() - edge)
        edges |= Qt::RightEdge;
    if (pos.y() < edge)
        edges |= Qt::TopEdge;
    if (pos.y() >= height() - edge)
        edges |= Qt::BottomEdge;
    return edges;
}

void SkinFrame::mousePressEvent(QMouseEvent* e)
{
    const Qt::Edges edges = edgesAt(e->position().toPoint());
    if (e->button() == Qt::LeftButton && edges && window_->windowHandle())
        window_->windowHandle()->startSystemResize(edges);
}

void SkinFrame::mouseMoveEvent(QMouseEvent* e)
{
    const Qt::Edges edges = edgesAt(e->position().toPoint());
    // Corner pairs are tested first because a corner would also satisfy the single-edge tests
    // below.
    if (edges == (Qt::LeftEdge | Qt::TopEdge) || edges == (Qt::RightEdge | Qt::BottomEdge))
        setCursor(Qt::SizeFDiagCursor);
    else if (edges == (Qt::RightEdge | Qt::TopEdge) || edges == (Qt::LeftEdge | Qt::BottomEdge))
        setCursor(Qt::SizeBDiagCursor);
    else if (edges & (Qt::LeftEdge | Qt::RightEdge))
        setCursor(Qt::SizeHorCursor);
    else if (edges & (Qt::TopEdge | Qt::BottomEdge))
        setCursor(Qt::SizeVerCursor);
    else
        unsetCursor();
}

// Leaving the frame drops any resize cursor it left behind.
void SkinFrame::leaveEvent(QEvent*) { unsetCursor(); }

// -------------------------------------------------------------------- skin

void applySkin()
{
    // The style sheet and palette are applied on top of Fusion.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // 12 pixels rather than the 11 (8 point) the window was laid out for:
    // Chinese characters need about 12 pixels for their strokes to stay
    // apart (the usual size of Chinese interface text, SimSun 9 point); at
    // 11 a character of many strokes such as 鑫 or 蘩 runs together. The
    // fixed boxes of the layout still hold 12-pixel text. CJK fonts where
    // the Latin ones have no Chinese glyphs.
    QFont f(QStringLiteral("MS Sans Serif"));
    // Qt takes each character from the first family in this list that has a glyph for it, so
    // Chinese falls through to the CJK fonts.
    f.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Micro Hei"),
                   QStringLiteral("Droid Sans Fallback"), QStringLiteral("sans-serif")});
    f.setPixelSize(12);
    QApplication::setFont(f);
    QPalette pal = QApplication::palette();
    pal.setColor(QPalette::Window, kBackground);
    QApplication::setPalette(pal);
    // Set on the application, so the object-name rules reach the widgets of every window.
    qApp->setStyleSheet(QString::fromUtf8(kStyleSheet));
}

} // namespace app
