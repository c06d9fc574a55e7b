/*
 * A hand-drawn plain-text editor of many lines. text_ holds the whole text and starts_ the offset
 * where each line begins; each line is laid out and wrapped to the viewport width by a QTextLayout
 * kept in layouts_. pos_ is the caret and anchor_ the other end of the selection, while top_ names
 * the visual line at the top of the view as a logical line plus a wrapped sub-line. Text changes
 * go through replace(), which keeps starts_, top_, the undo and redo stacks and the accessibility
 * events in step; its callers then place the caret, scroll to it and announce it.
 * PlainMemoAccessible shows the memo to screen readers through a factory installed by the first
 * memo.
 */
#include "plainmemo.h"

#include "text/characters.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <algorithm>
#include <utility>

namespace list {

namespace {
// Declared here so that the constructor can install it; it is defined at the end of the file,
// after the class it creates.
QAccessibleInterface* memoAccessible(const QString& className, QObject* object);
// Pixel inset on every side of the text; the wrap width and the room for lines each subtract it
// twice.
constexpr int margin = 4;
// Enough for the lines on screen and for moving about between paints.
constexpr size_t layoutsKept = 512;
// Undo steps kept; the oldest go first.
constexpr size_t undoSteps = 1000;

// Pasted text may come with Windows or old Mac line ends: the memo knows "\n".
QString withPlainBreaks(QString s)
{
    // The pair goes first, so that "a\r\nb" becomes "a\nb"; doing the lone '\r' first would give
    // "a\n\nb".
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}
}

PlainMemo::PlainMemo(QWidget* parent) : QAbstractScrollArea(parent)
{
    // A function-local static runs its initializer once, so the factory is installed once however
    // many memos are made.
    static const bool accessible = [] {
        QAccessible::installFactory(memoAccessible);
        return true;
    }();
    Q_UNUSED(accessible);
    // The memo scrolls by whole visual lines through top_, not through scroll bar values.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    viewport()->setAttribute(Qt::WA_InputMethodEnabled);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
}

PlainMemo::~PlainMemo() = default;

// ------------------------------------------------------------------ text

void PlainMemo::setPlainText(const QString& text)
{
    // The old text is kept for the accessible update event, which reports both the old and the new
    // text.
    const QString old = text_;
    text_ = text;
    starts_.clear();
    // One start per line: 0, then the offset after each "\n". For "ab\ncd\n" this gives {0, 3, 6}:
    // three lines, the last empty.
    starts_.reserve(size_t(text_.count(QLatin1Char('\n'))) + 1);
    starts_.push_back(0);
    for (qsizetype i = text_.indexOf(QLatin1Char('\n')); i >= 0; i = text_.indexOf(QLatin1Char('\n'), i + 1))
        starts_.push_back(i + 1);
    // Caret, view and undo history all start over, since offsets recorded for the old text mean
    // nothing in the new one.
    pos_ = anchor_ = 0;
    top_ = Visual();
    goalX_ = -1;
    undo_.clear();
    redo_.clear();
    forgetLayouts();
    viewport()->update();
    QAccessibleTextUpdateEvent updated(this, 0, old, text_);
    announce(updated);
    QAccessibleValueChangeEvent value(this, text_);
    announce(value);
    announceCaret();
    emit textChanged();
}

qsizetype PlainMemo::lineEnd(qsizetype line) const
{
    return line + 1 < lineCount() ? starts_[size_t(line + 1)] - 1 : text_.size();
}

qsizetype PlainMemo::lineOf(qsizetype pos) const
{
    return qsizetype(std::upper_bound(starts_.begin(), starts_.end(), pos) - starts_.begin()) - 1;
}

qsizetype PlainMemo::previousCharacter(qsizetype pos) const
{
    if (pos <= 0)
        return 0;
    // Steps back two units when text::characterSize reports a two-unit character starting two
    // units back, so the caret never lands inside a surrogate pair.
    return pos >= 2 && text::characterSize(text_, pos - 2) == 2 ? pos - 2 : pos - 1;
}

qsizetype PlainMemo::nextCharacter(qsizetype pos) const
{
    // Moves on at least one unit even when the size reported is 0, and never past the end of the
    // text.
    return qMin(text_.size(), pos + qMax(1, text::characterSize(text_, pos)));
}

// The one place that changes the text: keeps the line index, the view and
// the undo steps in step with it.
void PlainMemo::replace(qsizetype at, qsizetype length, const QString& with, Record record)
{
    // An empty edit changes nothing: no undo step, no event, no signal.
    if (length == 0 && with.isEmpty())
        return;
    const qsizetype delta = with.size() - length;
    // top_ may still name a line from before the last edit, so it is clamped before its start is
    // read.
    top_.line = qMin(top_.line, lineCount() - 1);
    // The start is taken before the edit so that it can be shifted afterwards.
    qsizetype topStart = lineStart(top_.line);
    // The removed text is kept for undo and for the accessibility event.
    const QString removed = text_.mid(at, length);
    // The edit keeps the caret and anchor from before the change, for undo to restore.
    Edit edit{at, removed, with, pos_, anchor_};

    text_.replace(at, length, with);
    // The starts inside (at, at + length] belonged to line breaks that are being removed. For
    // "ab\ncd" with starts {0, 3}, replacing "b\nc" (at 1, length 3) by "X" erases the 3, leaving
    // {0} for "aXd".
    auto first = std::upper_bound(starts_.begin(), starts_.end(), at);
    auto last = std::upper_bound(first, starts_.end(), at + length);
    first = starts_.erase(first, last);
    std::vector<qsizetype> added;
    // New starts for each "\n" in the inserted text, as offsets in the text after the edit.
    for (qsizetype i = 0; i < with.size(); ++i)
        if (with.at(i) == QLatin1Char('\n'))
            added.push_back(at + i + 1);
    first = starts_.insert(first, added.begin(), added.end());
    // Every start after the inserted ones shifts by the change in length.
    for (auto it = first + qsizetype(added.size()); it != starts_.end(); ++it)
        *it += delta;

    if (topStart > at) {
        topStart = qMax(at, topStart + delta);
        top_ = Visual{lineOf(topStart), 0};
    }
    forgetLayouts();

    // Undo and redo pass Record::No, so that replaying an edit does not push it again.
    if (record != Record::No) {
        // Only typing may join the last step; a Record::Step edit always starts a new one.
        Edit* previous = undo_.empty() || record != Record::Typing ? nullptr : &undo_.back();
        // Characters typed one after another undo together, up to a line break.
        if (previous && edit.removed.isEmpty() && previous->removed.isEmpty() && !with.contains(QLatin1Char('\n'))
            && !previous->inserted.contains(QLatin1Char('\n')) && previous->at + previous->inserted.size() == at
            && with.size() <= 2) {
            // The earlier step grows and keeps its own caret from before the first keystroke, so a
            // single undo takes back the whole run. A pure insertion that starts where the last
            // one ended, one character of at most two units, qualifies.
            previous->inserted += with;
        } else {
            undo_.push_back(std::move(edit));
            // At most 1000 steps: the oldest is dropped from the front.
            if (undo_.size() > undoSteps)
                undo_.erase(undo_.begin());
        }
        // Any new recorded edit makes the redo steps meaningless.
        redo_.clear();
    }
    viewport()->update();
    // A screen reader says what was typed, deleted or pasted.
    if (removed.isEmpty()) {
        QAccessibleTextInsertEvent event(this, int(at), with);
        announce(event);
    } else if (with.isEmpty()) {
        QAccessibleTextRemoveEvent event(this, int(at), removed);
        announce(event);
    } else {
        QAccessibleTextUpdateEvent event(this, int(at), removed, with);
        announce(event);
    }
    // Besides the insert, remove or update event, the whole new value is reported.
    QAccessibleValueChangeEvent value(this, text_);
    announce(value);
    emit textChanged();
}

void PlainMemo::appendText(const QString& text)
{
    if (text.isEmpty())
        return;
    // Appending leaves the caret, the selection and the scroll where they were, so all three are
    // saved here and put back after replace().
    const qsizetype pos = pos_, anchor = anchor_;
    const Visual top = top_;
    replace(text_.size(), 0, text, Record::Step);
    undo_.back().posBefore = pos;
    undo_.back().anchorBefore = anchor;
    pos_ = pos;
    anchor_ = anchor;
    top_ = top;
    announceCaret();
}

void PlainMemo::insertText(const QString& text)
{
    // Typing replaces the selection; with none, from equals to and the edit is a pure insertion.
    const qsizetype from = qMin(pos_, anchor_);
    const qsizetype to = qMax(pos_, anchor_);
    replace(from, to - from, text, Record::Typing);
    // The caret goes after the inserted text and the selection collapses.
    pos_ = anchor_ = from + text.size();
    // The next Up or Down takes its column from the caret's new place.
    goalX_ = -1;
    ensureCursorVisible();
    announceCaret();
}

void PlainMemo::removeSelection() { insertText(QString()); }

void PlainMemo::setCursorPosition(qsizetype pos, bool keepSelection)
{
    pos_ = qBound(qsizetype(0), pos, text_.size());
    // With keepSelection, as with Shift, the anchor stays put and the selection stretches to the
    // new caret.
    if (!keepSelection)
        anchor_ = pos_;
    goalX_ = -1;
    ensureCursorVisible();
    restartBlink();
    viewport()->update();
    announceCaret();
}

QString PlainMemo::selectedText() const
{
    const qsizetype from = qMin(pos_, anchor_);
    return text_.mid(from, qMax(pos_, anchor_) - from);
}

void PlainMemo::selectAll()
{
    anchor_ = 0;
    pos_ = text_.size();
    ensureCursorVisible();
    viewport()->update();
    announceCaret();
}

void PlainMemo::undo()
{
    if (undo_.empty())
        return;
    Edit e = std::move(undo_.back());
    undo_.pop_back();
    // Undo puts back what the edit removed in place of what it inserted, then restores the caret
    // and anchor from before the edit, clamped to the current text.
    replace(e.at, e.inserted.size(), e.removed, Record::No);
    pos_ = qMin(e.posBefore, text_.size());
    anchor_ = qMin(e.anchorBefore, text_.size());
    redo_.push_back(std::move(e));
    ensureCursorVisible();
    announceCaret();
}

void PlainMemo::redo()
{
    if (redo_.empty())
        return;
    Edit e = std::move(redo_.back());
    redo_.pop_back();
    replace(e.at, e.removed.size(), e.inserted, Record::No);
    // Redo leaves the caret after the text it puts back, with no selection.
    pos_ = anchor_ = e.at + e.inserted.size();
    undo_.push_back(std::move(e));
    ensureCursorVisible();
    announceCaret();
}

void PlainMemo::copy()
{
    if (hasSelection())
        QGuiApplication::clipboard()->setText(selectedText());
}

void PlainMemo::cut()
{
    if (!hasSelection())
        return;
    copy();
    // The removal goes through insertText(), so a cut is one undo step.
    removeSelection();
}

void PlainMemo::paste()
{
    // Line ends are converted before inserting, since the line index only knows "\n".
    const QString pasted = QGuiApplication::clipboard()->text();
    if (!pasted.isEmpty())
        insertText(withPlainBreaks(pasted));
}

// ---------------------------------------------------------------- layout

int PlainMemo::wrapWidth() const { return qMax(1, viewport()->width() - 2 * margin); }

std::shared_ptr<QTextLayout> PlainMemo::layout(qsizetype line) const
{
    // Layouts are kept per logical line.
    const auto found = layouts_.find(line);
    if (found != layouts_.end())
        return found->second;
    // At 512 the whole cache is dropped, not just one entry; a layout already handed out lives on
    // through its shared pointer.
    if (layouts_.size() >= layoutsKept)
        layouts_.clear();
    const qsizetype start = lineStart(line);
    // The layout holds the line's text without its "\n".
    auto l = std::make_shared<QTextLayout>(text_.mid(start, lineEnd(line) - start), font());
    QTextOption option;
    // A word longer than the width still breaks, anywhere within it.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    l->setTextOption(option);
    l->setCacheEnabled(true);
    // Uncommitted input-method text is shown only in the caret's line, at the caret; this is why a
    // change of that text forgets the layouts.
    if (!preedit_.isEmpty() && lineOf(pos_) == line)
        l->setPreeditArea(int(pos_ - start), preedit_);
    l->beginLayout();
    qreal y = 0;
    // Sub-lines are created until the text runs out, stacked one below the other with y counted
    // from the layout's top.
    for (;;) {
        QTextLine tl = l->createLine();
        if (!tl.isValid())
            break;
        tl.setLineWidth(wrapWidth());
        tl.setPosition(QPointF(0, y));
        y += tl.height();
    }
    l->endLayout();
    layouts_.emplace(line, l);
    return l;
}

qreal PlainMemo::heightOf(const Visual& v) const { return layout(v.line)->lineAt(v.sub).height(); }

// If the layout gives no sub-line for the offset, the last sub-line is taken.
PlainMemo::Visual PlainMemo::visualOf(qsizetype pos) const
{
    const qsizetype line = lineOf(pos);
    const auto l = layout(line);
    const QTextLine tl = l->lineForTextPosition(int(pos - lineStart(line)));
    return Visual{line, tl.isValid() ? tl.lineNumber() : l->lineCount() - 1};
}

// Steps to the next wrapped sub-line, then to the first sub-line of the next logical line; it
// returns false and leaves v as it was at the last visual line.
bool PlainMemo::nextVisual(Visual& v) const
{
    if (v.sub + 1 < layout(v.line)->lineCount()) {
        ++v.sub;
        return true;
    }
    if (v.line + 1 < lineCount()) {
        v = Visual{v.line + 1, 0};
        return true;
    }
    return false;
}

bool PlainMemo::prevVisual(Visual& v) const
{
    if (v.sub > 0) {
        --v.sub;
        return true;
    }
    if (v.line > 0) {
        v.line -= 1;
        v.sub = layout(v.line)->lineCount() - 1;
        return true;
    }
    return false;
}

PlainMemo::Visual PlainMemo::lastTop() const
{
    Visual v{lineCount() - 1, layout(lineCount() - 1)->lineCount() - 1};
    qreal filled = heightOf(v);
    const qreal room = viewport()->height() - 2 * margin;
    Visual up = v;
    while (prevVisual(up) && filled + heightOf(up) <= room) {
        filled += heightOf(up);
        v = up;
    }
    return v;
}

// ------------------------------------------------------------- the view

void PlainMemo::ensureVisible(qsizetype pos)
{
    // A caret above the view becomes the top line.
    const Visual c = visualOf(pos);
    if (c.line < top_.line || (c.line == top_.line && c.sub < top_.sub)) {
        top_ = c;
        viewport()->update();
        return;
    }
    const qreal room = viewport()->height() - 2 * margin;
    qreal y = 0;
    // Heights are summed downward from the top; the caret's line counts as visible when it fits
    // whole, or when it is itself the top line, even one taller than the view.
    for (Visual v = top_;;) {
        const qreal h = heightOf(v);
        if (v == c) {
            if (y + h <= room || v == top_)
                return;
            break;
        }
        y += h;
        // Past the room, or out of lines, means the caret is below the view.
        if (y > room || !nextVisual(v))
            break;
    }
    // Below the view: the cursor's line goes to the bottom.
    Visual t = c;
    // The same climb as in lastTop(), starting from the caret's line.
    qreal filled = heightOf(c);
    for (Visual up = c; prevVisual(up) && filled + heightOf(up) <= room;) {
        filled += heightOf(up);
        t = up;
    }
    top_ = t;
    viewport()->update();
}

void PlainMemo::scrollBy(int visualLines)
{
    // Scrolling down stops at lastTop(), so the last line never rises above the bottom; scrolling
    // up stops at the first line.
    Visual v = top_;
    if (visualLines > 0) {
        const Visual last = lastTop();
        for (int i = 0; i < visualLines && v < last; ++i)
            nextVisual(v);
    } else {
        for (int i = 0; i < -visualLines && prevVisual(v); ++i) {
        }
    }
    top_ = v;
    viewport()->update();
}

qsizetype PlainMemo::positionAt(const QPoint& p) const
{
    // top_ is clamped in case it still names a line from before the last edit.
    const qsizetype topLine = qMin(top_.line, lineCount() - 1);
    auto l = layout(topLine);
    const int topSub = qMin(top_.sub, l->lineCount() - 1);
    qreal y = margin - l->lineAt(topSub).y();   // where the top line's layout begins
    for (qsizetype line = topLine; line < lineCount(); ++line) {
        l = layout(line);
        const qreal h = l->boundingRect().height();
        // A point below every line falls on the last one.
        if (p.y() < y + h || line + 1 == lineCount()) {
            int sub = line == topLine ? topSub : 0;
            // Within the line's layout, the sub-line is the last one whose top the point has
            // reached.
            while (sub + 1 < l->lineCount() && p.y() - y >= l->lineAt(sub + 1).y())
                ++sub;
            // xToCursor gives an offset within the line, made absolute by adding the line's start.
            return lineStart(line) + l->lineAt(sub).xToCursor(p.x() - margin);
        }
        y += h;
    }
    return text_.size();
}

// The walk from top_ stops adding once past the viewport's height, so a caret below the view gets
// a rectangle at or past its bottom.
QRect PlainMemo::cursorRect() const
{
    const Visual c = visualOf(pos_);
    qreal y = margin;
    for (Visual v = top_; !(v == c);) {
        y += heightOf(v);
        if (y > viewport()->height() || !nextVisual(v))
            break;
    }
    const QTextLine tl = layout(c.line)->lineAt(c.sub);
    const qreal x = tl.cursorToX(int(pos_ - lineStart(c.line)));
    // A caret one pixel wide and as tall as its sub-line.
    return QRect(int(margin + x), int(y), 1, int(tl.height()));
}

// An empty rectangle stands for a position off the view, above the top or below the bottom.
QRect PlainMemo::characterRect(qsizetype pos) const
{
    pos = qBound(qsizetype(0), pos, text_.size());
    const Visual c = visualOf(pos);
    if (c < top_)
        return QRect();
    qreal y = margin;
    for (Visual v = top_; !(v == c);) {
        y += heightOf(v);
        if (y > viewport()->height() || !nextVisual(v))
            return QRect();
    }
    const QTextLine tl = layout(c.line)->lineAt(c.sub);
    const int at = int(pos - lineStart(c.line));
    const qreal x = tl.cursorToX(at);
    // The width reaches the next character; at the end of a line it is one pixel.
    const qreal next = pos < lineEnd(c.line) ? tl.cursorToX(int(nextCharacter(pos) - lineStart(c.line))) : x + 1;
    return QRect(int(margin + x), int(y), qMax(1, int(next - x)), int(tl.height()));
}

// goalX_ keeps the x where a run of Up and Down began. With the caret at x 120, Down onto a line
// that ends at x 40 puts it at 40, and a further Down goes back to near 120 on a longer line.
void PlainMemo::moveVertically(int visualLines, bool keepSelection)
{
    Visual v = visualOf(pos_);
    const qreal goal = goalX_ >= 0 ? goalX_ : layout(v.line)->lineAt(v.sub).cursorToX(int(pos_ - lineStart(v.line)));
    qsizetype target = -1;
    for (int i = 0; i < qAbs(visualLines); ++i) {
        if (!(visualLines > 0 ? nextVisual(v) : prevVisual(v))) {
            // Moving past the first or last visual line puts the caret at the start or the end of
            // the text.
            target = visualLines > 0 ? text_.size() : 0;   // past the edge: to its end
            break;
        }
    }
    if (target < 0) {
        const QTextLine tl = layout(v.line)->lineAt(v.sub);
        target = lineStart(v.line) + tl.xToCursor(goal);
    }
    // setCursorPosition() clears goalX_, so the goal is set again after it.
    setCursorPosition(target, keepSelection);
    goalX_ = goal;
}

void PlainMemo::restartBlink()
{
    // The caret shows right after any key and then toggles every half of the platform's flash
    // time; a flash time of 0 means no blinking.
    cursorShown_ = true;
    if (hasFocus() && QApplication::cursorFlashTime() > 0)
        blink_.start(QApplication::cursorFlashTime() / 2, this);
}

void PlainMemo::paintEvent(QPaintEvent*)
{
    QPainter p(viewport());
    // top_ can name a line that no longer exists after the text has shrunk.
    if (top_.line >= lineCount())
        top_ = Visual{lineCount() - 1, 0};
    auto l = layout(top_.line);
    top_.sub = qMin(top_.sub, l->lineCount() - 1);
    // Painting starts where the top line's layout begins, which may be above the view, as in
    // positionAt().
    qreal y = margin - l->lineAt(top_.sub).y();
    const qsizetype from = qMin(pos_, anchor_);
    const qsizetype to = qMax(pos_, anchor_);
    const qsizetype cursorLine = lineOf(pos_);
    const QRectF clip = viewport()->rect();
    // Whole logical lines are drawn until one starts below the viewport.
    for (qsizetype line = top_.line; line < lineCount() && y < viewport()->height(); ++line) {
        l = layout(line);
        const qsizetype start = lineStart(line);
        const qsizetype end = lineEnd(line);
        QList<QTextLayout::FormatRange> selection;
        if (from < to && from <= end && to > start) {
            QTextLayout::FormatRange r;
            r.start = int(qMax(from, start) - start);
            r.length = int(qMin(to, end) - start) - r.start;
            r.format.setBackground(palette().brush(QPalette::Highlight));
            r.format.setForeground(palette().brush(QPalette::HighlightedText));
            selection << r;
        }
        l->draw(&p, QPointF(margin, y), selection, clip);
        if (line == cursorLine && hasFocus() && cursorShown_)
            l->drawCursor(&p, QPointF(margin, y), int(pos_ - start) + (preedit_.isEmpty() ? 0 : preeditCursor_));
        y += l->boundingRect().height();
    }
}

void PlainMemo::resizeEvent(QResizeEvent* e)
{
    QAbstractScrollArea::resizeEvent(e);
    // A new width wraps lines differently, so the old layouts no longer fit.
    forgetLayouts();
}

void PlainMemo::changeEvent(QEvent* e)
{
    QAbstractScrollArea::changeEvent(e);
    if (e->type() == QEvent::FontChange)
        forgetLayouts();
}

// ------------------------------------------------------------ the user

bool PlainMemo::event(QEvent* e)
{
    // The memo's own editing keys come to it, not to a shortcut of the window.
    if (e->type() == QEvent::ShortcutOverride) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k == QKeySequence::Copy || k == QKeySequence::Cut || k == QKeySequence::Paste || k == QKeySequence::Undo
            || k == QKeySequence::Redo || k == QKeySequence::SelectAll
            || (!k->text().isEmpty() && k->text().at(0).isPrint() && !(k->modifiers() & Qt::ControlModifier))) {
            // Accepting the override makes Qt deliver the key as a key press to the memo rather
            // than fire a window shortcut.
            e->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(e);
}

void PlainMemo::keyPressEvent(QKeyEvent* e)
{
    const bool shift = e->modifiers() & Qt::ShiftModifier;
    // A page is the number of font lines that fit, less one for overlap, and at least 1: 200
    // pixels at 18 per line gives 11 - 1 = 10.
    const int page = qMax(1, int(viewport()->height() / QFontMetricsF(font()).lineSpacing()) - 1);
    restartBlink();
    // Standard key sequences are tested before plain keys, so the platform's document start and
    // end bindings are met before Home, End and the arrows. Left and Right with a selection and no
    // Shift collapse it to its near or far edge.
    if (e == QKeySequence::Undo)
        undo();
    else if (e == QKeySequence::Redo)
        redo();
    else if (e == QKeySequence::Copy)
        copy();
    else if (e == QKeySequence::Cut)
        cut();
    else if (e == QKeySequence::Paste)
        paste();
    else if (e == QKeySequence::SelectAll)
        selectAll();
    else if (e == QKeySequence::MoveToStartOfDocument || e == QKeySequence::SelectStartOfDocument)
        setCursorPosition(0, shift);
    else if (e == QKeySequence::MoveToEndOfDocument || e == QKeySequence::SelectEndOfDocument)
        setCursorPosition(text_.size(), shift);
    else if (e->key() == Qt::Key_Left && !(e->modifiers() & Qt::AltModifier))
        setCursorPosition(!shift && hasSelection() ? qMin(pos_, anchor_) : previousCharacter(pos_), shift);
    else if (e->key() == Qt::Key_Right && !(e->modifiers() & Qt::AltModifier))
        setCursorPosition(!shift && hasSelection() ? qMax(pos_, anchor_) : nextCharacter(pos_), shift);
    else if (e->key() == Qt::Key_Up)
        moveVertically(-1, shift);
    else if (e->key() == Qt::Key_Down)
        moveVertically(1, shift);
    else if (e->key() == Qt::Key_PageUp)
        moveVertically(-page, shift);
    else if (e->key() == Qt::Key_PageDown)
        moveVertically(page, shift);
    else if (e->key() == Qt::Key_Home || e->key() == Qt::Key_End) {
        // Home and End work on the caret's visual line, not on the whole logical line.
        const Visual v = visualOf(pos_);
        const auto l = layout(v.line);
        const QTextLine tl = l->lineAt(v.sub);
        // textStart() counts from the start of the logical line, so the line's start is added.
        qsizetype at = lineStart(v.line) + tl.textStart();
        if (e->key() == Qt::Key_End) {
            at += tl.textLength();
            // The end of a wrapped line is the start of the next one: stay on this one.
            if (v.sub + 1 < l->lineCount() && at > lineStart(v.line) + tl.textStart())
                at = previousCharacter(at);
        }
        setCursorPosition(at, shift);
    } else if (e->key() == Qt::Key_Backspace) {
        // With no selection, the anchor goes one character back so that removing the selection
        // deletes it; at offset 0 both ends stay at 0 and nothing is removed.
        if (!hasSelection())
            anchor_ = previousCharacter(pos_);
        removeSelection();
    } else if (e->key() == Qt::Key_Delete) {
        // Likewise one character forward; at the end of the text both ends meet and nothing is
        // removed.
        if (!hasSelection())
            anchor_ = nextCharacter(pos_);
        removeSelection();
    } else if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        insertText(QStringLiteral("\n"));
    } else if (!e->text().isEmpty() && e->text().at(0).isPrint() && !(e->modifiers() & Qt::ControlModifier)) {
        insertText(e->text());
    } else {
        // Keys the memo does not handle go to the base class, and this event stays unaccepted.
        QAbstractScrollArea::keyPressEvent(e);
        return;
    }
    announceCaret();
    e->accept();
}

void PlainMemo::inputMethodEvent(QInputMethodEvent* e)
{
    // The replacement range is relative to the caret; it becomes the selection, which the
    // committed text then replaces.
    if (!e->commitString().isEmpty() || e->replacementLength() > 0) {
        if (e->replacementLength() > 0) {
            anchor_ = qBound(qsizetype(0), pos_ + e->replacementStart(), text_.size());
            pos_ = qBound(qsizetype(0), anchor_ + e->replacementLength(), text_.size());
        }
        insertText(e->commitString());
    }
    // The uncommitted text is never part of text_; it is only drawn through the caret line's
    // layout. Its cursor is at its end unless a Cursor attribute says otherwise.
    preedit_ = e->preeditString();
    preeditCursor_ = int(preedit_.size());
    for (const QInputMethodEvent::Attribute& a : e->attributes())
        if (a.type == QInputMethodEvent::Cursor)
            preeditCursor_ = a.start;
    // Layouts built with the old uncommitted text must be built again.
    forgetLayouts();
    ensureCursorVisible();
    viewport()->update();
    announceCaret();
    e->accept();
}

QVariant PlainMemo::inputMethodQuery(Qt::InputMethodQuery query) const
{
    // The input method sees only the caret's line, with offsets counted from that line's start.
    const qsizetype line = lineOf(pos_);
    const qsizetype start = lineStart(line);
    switch (query) {
    case Qt::ImEnabled:
        return true;
    case Qt::ImCursorRectangle:
        // The input method wants widget coordinates, so the rectangle moves from the viewport by
        // the viewport's position.
        return cursorRect().translated(viewport()->pos());
    case Qt::ImFont:
        return font();
    case Qt::ImCursorPosition:
        return int(pos_ - start);
    case Qt::ImAnchorPosition:
        // An anchor in another line is clamped to this line's bounds.
        return int(qBound(start, anchor_, lineEnd(line)) - start);
    case Qt::ImSurroundingText:
        return text_.mid(start, lineEnd(line) - start);
    case Qt::ImCurrentSelection:
        return selectedText();
    case Qt::ImHints:
        return int(Qt::ImhMultiLine);
    default:
        return QAbstractScrollArea::inputMethodQuery(query);
    }
}

void PlainMemo::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton)
        return;
    // Shift with the click keeps the anchor and extends the selection.
    setCursorPosition(positionAt(e->position().toPoint()), e->modifiers() & Qt::ShiftModifier);
    selecting_ = true;
}

void PlainMemo::mouseMoveEvent(QMouseEvent* e)
{
    if (!selecting_ || !(e->buttons() & Qt::LeftButton))
        return;
    const QPoint at = e->position().toPoint();
    // Dragging above or below the viewport scrolls one visual line for each move event.
    if (at.y() < 0)
        scrollBy(-1);
    else if (at.y() > viewport()->height())
        scrollBy(1);
    // Only the caret moves, so the drag stretches the selection from the press point.
    pos_ = positionAt(at);
    viewport()->update();
    announceCaret();
}

void PlainMemo::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton)
        selecting_ = false;
}

// The line under the pointer.
void PlainMemo::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton)
        return;
    // A double click selects the logical line under the pointer, without its "\n".
    const qsizetype line = lineOf(positionAt(e->position().toPoint()));
    anchor_ = lineStart(line);
    pos_ = lineEnd(line);
    viewport()->update();
    announceCaret();
}

void PlainMemo::wheelEvent(QWheelEvent* e)
{
    // A notch gives 120 eighths of a degree, so 120 / 40 = 3 lines; a delta under 40 scrolls
    // nothing.
    const int steps = e->angleDelta().y() / 40;   // three lines a notch
    if (steps != 0)
        scrollBy(-steps);
    e->accept();
}

void PlainMemo::contextMenuEvent(QContextMenuEvent* e)
{
    QMenu menu(this);
    // Each entry is enabled only when its action would do something.
    menu.addAction(QStringLiteral("撤销(&U)"), this, &PlainMemo::undo)->setEnabled(isUndoAvailable());
    menu.addAction(QStringLiteral("重做(&R)"), this, &PlainMemo::redo)->setEnabled(isRedoAvailable());
    menu.addSeparator();
    menu.addAction(QStringLiteral("剪切(&T)"), this, &PlainMemo::cut)->setEnabled(hasSelection());
    menu.addAction(QStringLiteral("复制(&C)"), this, &PlainMemo::copy)->setEnabled(hasSelection());
    menu.addAction(QStringLiteral("粘贴(&P)"), this, &PlainMemo::paste)
        ->setEnabled(!QGuiApplication::clipboard()->text().isEmpty());
    menu.addAction(QStringLiteral("删除(&D)"), this, &PlainMemo::removeSelection)->setEnabled(hasSelection());
    menu.addSeparator();
    menu.addAction(QStringLiteral("全选(&A)"), this, &PlainMemo::selectAll)->setEnabled(!text_.isEmpty());
    menu.exec(e->globalPos());
}

void PlainMemo::focusInEvent(QFocusEvent* e)
{
    QAbstractScrollArea::focusInEvent(e);
    restartBlink();
    viewport()->update();
}

void PlainMemo::focusOutEvent(QFocusEvent* e)
{
    QAbstractScrollArea::focusOutEvent(e);
    blink_.stop();
    viewport()->update();
}

void PlainMemo::timerEvent(QTimerEvent* e)
{
    // Other timers go to the base class.
    if (e->timerId() != blink_.timerId())
        return QAbstractScrollArea::timerEvent(e);
    cursorShown_ = !cursorShown_;
    // Only the caret's area is repainted, widened by two pixels on each side.
    viewport()->update(cursorRect().adjusted(-2, 0, 2, 0));
}

// ------------------------------------------------------ accessibility

namespace {
// One watcher shared by every memo.
PlainMemo::AnnouncementWatcher announcementWatcher = nullptr;
}

void PlainMemo::setAnnouncementWatcher(AnnouncementWatcher watcher) { announcementWatcher = watcher; }

void PlainMemo::announce(QAccessibleEvent& event)
{
    // The watcher sees each event before Qt's accessibility does.
    if (announcementWatcher)
        announcementWatcher(&event);
    QAccessible::updateAccessibility(&event);
}

void PlainMemo::announceCaret()
{
    // Nothing is sent when neither end has moved since the last announcement.
    if (pos_ == announcedPos_ && anchor_ == announcedAnchor_)
        return;
    // A selection event is sent when there is a selection now or there was one before, so a
    // selection being cleared is announced too.
    const bool selectionMoved = pos_ != anchor_ || announcedPos_ != announcedAnchor_;
    announcedPos_ = pos_;
    announcedAnchor_ = anchor_;
    QAccessibleTextCursorEvent caret(this, int(pos_));
    announce(caret);
    if (selectionMoved) {
        QAccessibleTextSelectionEvent selection(this, int(qMin(pos_, anchor_)), int(qMax(pos_, anchor_)));
        announce(selection);
    }
}

// The memo as a screen reader sees it: an editable text of many lines.
// Offsets count UTF-16 units, as everywhere in Qt's accessibility.
class PlainMemoAccessible : public QAccessibleWidget,
                            public QAccessibleTextInterface,
                            public QAccessibleEditableTextInterface {
public:
    // Presented to assistive tools with the role of editable text.
    explicit PlainMemoAccessible(PlainMemo* memo) : QAccessibleWidget(memo, QAccessible::EditableText) {}

    // The text and editable-text interfaces are this same object, cast to each base.
    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        if (t == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.editable = true;
        s.multiLine = true;
        s.selectableText = true;
        return s;
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return memo()->text_;
        return QAccessibleWidget::text(t);
    }

    void setText(QAccessible::Text t, const QString& text) override
    {
        if (t != QAccessible::Value)
            return QAccessibleWidget::setText(t, text);
        // Setting the value replaces the whole text in one undo step.
        replaceText(0, characterCount(), text);
    }

    // --- QAccessibleTextInterface

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = 0;
        // There is at most one selection, at index 0; with none, both offsets stay 0.
        if (selectionIndex == 0 && memo()->hasSelection()) {
            *startOffset = int(qMin(memo()->pos_, memo()->anchor_));
            *endOffset = int(qMax(memo()->pos_, memo()->anchor_));
        }
    }
    int selectionCount() const override { return memo()->hasSelection() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int selectionIndex) override
    {
        // Removing the selection collapses it onto the caret.
        if (selectionIndex == 0)
            memo()->setCursorPosition(memo()->pos_);
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        if (selectionIndex != 0)
            return;
        // The first call puts both ends at the start offset; the second moves only the caret,
        // keeping the anchor.
        memo()->setCursorPosition(bounded(startOffset));
        memo()->setCursorPosition(bounded(endOffset), true);
    }

    int cursorPosition() const override { return int(memo()->pos_); }
    void setCursorPosition(int position) override { memo()->setCursorPosition(bounded(position)); }

    QString text(int startOffset, int endOffset) const override
    {
        const qsizetype from = bounded(startOffset);
        return memo()->text_.mid(from, qMax(qsizetype(0), bounded(endOffset) - from));
    }
    int characterCount() const override { return int(memo()->text_.size()); }

    // The unit of text at, before and after an offset. Lines come from the
    // memo's own index and words from the line they are in, so that a list
    // of millions of lines is never copied whole.
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset, int* endOffset) const override
    {
        // Every offset from a screen reader is first clamped into the text.
        const auto [from, to] = unitAt(bounded(offset), boundary);
        return cut(from, to, startOffset, endOffset);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                             int* endOffset) const override
    {
        // The unit before is the one holding the character just before the current unit's start,
        // clipped at that start; at the start of the text it is empty.
        const qsizetype from = unitAt(bounded(offset), boundary).first;
        if (from <= 0)
            return cut(0, 0, startOffset, endOffset);
        const auto [before, end] = unitAt(memo()->previousCharacter(from), boundary);
        return cut(before, qMin(end, from), startOffset, endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                            int* endOffset) const override
    {
        const qsizetype to = unitAt(bounded(offset), boundary).second;
        // The unit after begins where the current one ends; at the end of the text it is empty.
        if (to >= memo()->text_.size())
            return cut(memo()->text_.size(), memo()->text_.size(), startOffset, endOffset);
        const auto [after, end] = unitAt(to, boundary);
        return cut(after, end, startOffset, endOffset);
    }

    QRect characterRect(int offset) const override
    {
        const QRect r = memo()->characterRect(bounded(offset));
        if (r.isEmpty())
            return QRect();
        // The rectangle moves from viewport to screen coordinates; an empty one means the position
        // is not on the view.
        return QRect(memo()->viewport()->mapToGlobal(r.topLeft()), r.size());
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        const QPoint at = memo()->viewport()->mapFromGlobal(point);
        // A point outside the viewport has no offset, given as -1.
        if (!memo()->viewport()->rect().contains(at))
            return -1;
        return int(memo()->positionAt(at));
    }
    void scrollToSubstring(int startIndex, int endIndex) override
    {
        // The end is brought into view first, so the start wins when both cannot show.
        memo()->ensureVisible(bounded(endIndex));
        memo()->ensureVisible(bounded(startIndex));
    }
    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        // One font and colour throughout: no attributes to tell.
        Q_UNUSED(offset);
        *startOffset = 0;
        *endOffset = characterCount();
        return QString();
    }

    // --- QAccessibleEditableTextInterface: each an undo step, as typing is.

    void deleteText(int startOffset, int endOffset) override { replaceText(startOffset, endOffset, QString()); }
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    void replaceText(int startOffset, int endOffset, const QString& text) override
    {
        // Reversed offsets are accepted; both are clamped into the text.
        const qsizetype from = bounded(qMin(startOffset, endOffset));
        const qsizetype to = bounded(qMax(startOffset, endOffset));
        const QString with = withPlainBreaks(text);
        PlainMemo* m = memo();
        // A Step edit, so it never joins a run of typing.
        m->replace(from, to - from, with, PlainMemo::Record::Step);
        m->pos_ = m->anchor_ = from + with.size();
        m->goalX_ = -1;
        m->ensureCursorVisible();
        m->announceCaret();
    }

private:
    PlainMemo* memo() const { return static_cast<PlainMemo*>(widget()); }
    // Any offset, negative or too large, is clamped to between 0 and the text size.
    qsizetype bounded(int offset) const { return qBound(qsizetype(0), qsizetype(offset), memo()->text_.size()); }

    QString cut(qsizetype from, qsizetype to, int* startOffset, int* endOffset) const
    {
        *startOffset = int(from);
        *endOffset = int(to);
        return memo()->text_.mid(from, to - from);
    }

    std::pair<qsizetype, qsizetype> unitAt(qsizetype offset, QAccessible::TextBoundaryType boundary) const
    {
        const PlainMemo* m = memo();
        const qsizetype size = m->text_.size();
        switch (boundary) {
        case QAccessible::NoBoundary:
            return {0, size};
        case QAccessible::CharBoundary:
            if (offset >= size)
                return {size, size};
            // A character unit spans a whole surrogate pair.
            return {offset, m->nextCharacter(offset)};
        case QAccessible::LineBoundary:
        case QAccessible::ParagraphBoundary: {
            // A line with its line break, as the other editors give it.
            const qsizetype line = m->lineOf(qMin(offset, size));
            // For "ab\ncd", offset 1 gives 0..3, "ab\n", and offset 4 gives 3..5, the last line
            // having no break.
            return {m->lineStart(line), qMin(size, m->lineEnd(line) + 1)};
        }
        case QAccessible::WordBoundary:
        case QAccessible::SentenceBoundary: {
            const qsizetype line = m->lineOf(qMin(offset, size));
            const qsizetype start = m->lineStart(line);
            const QString text = m->text_.mid(start, m->lineEnd(line) - start);
            const qsizetype at = offset - start;
            // An offset on the line break, or at the end of the text, gives a unit of that single
            // unit, or an empty one at the end.
            if (at >= text.size())
                return {offset, qMin(size, offset + 1)};   // the line break, or the end
            QTextBoundaryFinder finder(boundary == QAccessible::WordBoundary ? QTextBoundaryFinder::Word
                                                                             : QTextBoundaryFinder::Sentence,
                                       text);
            finder.setPosition(at);
            // The unit runs from the offset itself, when it is on a boundary, or from the boundary
            // before it, to the next boundary; a failed search (-1) falls back to the line's start
            // or end.
            qsizetype from = finder.isAtBoundary() ? at : finder.toPreviousBoundary();
            finder.setPosition(at);
            qsizetype to = finder.toNextBoundary();
            if (from < 0)
                from = 0;
            if (to < 0)
                to = text.size();
            return {start + from, start + to};
        }
        }
        return {offset, offset};
    }
};

namespace {
QAccessibleInterface* memoAccessible(const QString& className, QObject* object)
{
    // The factory answers only for this class; for any other it returns null and leaves the object
    // to other factories.
    if (className == QLatin1String("list::PlainMemo") && object && object->isWidgetType())
        return new PlainMemoAccessible(static_cast<PlainMemo*>(object));
    return nullptr;
}
}

} // namespace list
