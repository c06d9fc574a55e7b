#pragma once

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QString>
#include <memory>
#include <unordered_map>
#include <vector>

class QAccessibleEvent;
class QTextLayout;

namespace list {

// A plain-text memo for lists of any length, such as the selected names a
// family keeps adding to. The text is one string with an index of where
// its lines start: a list of millions of lines opens in a fraction of a
// second and takes little more memory than its characters, and only the
// lines on screen are laid out. (A QPlainTextEdit keeps a block per line and
// needs about 3 s and 300 MB for a 5 MB list.)
//
// The text comes back exactly as it was given: only "\n" separates lines,
// and a no-break space or a line separator (U+2028) is a character like any
// other. Long lines wrap at the memo's width; there are no scroll bars, the
// wheel and the keys move through the text. Editing is that of any memo:
// typing and the input method, selection by mouse and keys, cut, copy and
// paste, undo and redo; Tab moves on to the next control.
//
// A screen reader reads and edits it as any memo: it exposes an editable
// text to the accessibility tree (its text, caret and selection, the text
// by character, word, line or the whole, where each character is on
// screen, editing), and announces every change of its text, caret and
// selection.
class PlainMemo : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit PlainMemo(QWidget* parent = nullptr);
    ~PlainMemo() override;

    // Replaces the whole text; the cursor goes to the start and the undo
    // steps are dropped.
    void setPlainText(const QString& text);
    QString toPlainText() const { return text_; }
    qsizetype lineCount() const { return qsizetype(starts_.size()); }

    // Adds text at the end as one undo step, leaving the cursor, the
    // selection and the view where they are.
    void appendText(const QString& text);
    // Replaces the selection, or inserts at the cursor, as typing does.
    void insertText(const QString& text);

    qsizetype cursorPosition() const { return pos_; }
    // Moves the cursor; with keepSelection the selection's other end stays.
    void setCursorPosition(qsizetype pos, bool keepSelection = false);
    bool hasSelection() const { return pos_ != anchor_; }
    QString selectedText() const;
    void selectAll();

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

    bool isUndoAvailable() const { return !undo_.empty(); }

    // Sees every accessibility event a memo sends, for tests: Qt hands the
    // events on only while a screen reader listens.
    using AnnouncementWatcher = void (*)(QAccessibleEvent* event);
    static void setAnnouncementWatcher(AnnouncementWatcher watcher);
    bool isRedoAvailable() const { return !redo_.empty(); }

public slots:
    void undo();
    void redo();
    void cut();
    void copy();
    void paste();

signals:
    void textChanged();

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void timerEvent(QTimerEvent* e) override;

private:
    friend class PlainMemoAccessible;

    // One line of the view: a line of the text, and which of its wrapped
    // lines.
    struct Visual {
        qsizetype line = 0;
        int sub = 0;
        bool operator==(const Visual& o) const { return line == o.line && sub == o.sub; }
        bool operator<(const Visual& o) const { return line < o.line || (line == o.line && sub < o.sub); }
    };
    struct Edit {
        qsizetype at;
        QString removed;
        QString inserted;
        qsizetype posBefore;
        qsizetype anchorBefore;
    };

    qsizetype lineStart(qsizetype line) const { return starts_[size_t(line)]; }
    qsizetype lineEnd(qsizetype line) const;   // before its "\n"
    qsizetype lineOf(qsizetype pos) const;
    std::shared_ptr<QTextLayout> layout(qsizetype line) const;
    qreal heightOf(const Visual& v) const;
    Visual visualOf(qsizetype pos) const;
    bool nextVisual(Visual& v) const;
    bool prevVisual(Visual& v) const;
    Visual lastTop() const;   // the top that shows the end at the bottom
    int wrapWidth() const;
    qsizetype positionAt(const QPoint& viewportPos) const;
    QRect cursorRect() const;   // viewport coordinates
    // Where the character at `pos` is drawn, in viewport coordinates; an
    // empty rectangle when it is not on screen.
    QRect characterRect(qsizetype pos) const;
    qsizetype previousCharacter(qsizetype pos) const;
    qsizetype nextCharacter(qsizetype pos) const;

    // How a change is kept for undo: not at all (undo and redo themselves),
    // as a step of its own, or joined to the characters typed just before.
    enum class Record { No, Step, Typing };
    void replace(qsizetype at, qsizetype length, const QString& with, Record record);
    void removeSelection();
    void moveVertically(int visualLines, bool keepSelection);
    void scrollBy(int visualLines);
    void ensureCursorVisible() { ensureVisible(pos_); }
    void ensureVisible(qsizetype pos);
    // Tells the accessibility tree where the caret and the selection are
    // now, when they moved.
    void announceCaret();
    void announce(QAccessibleEvent& event);
    void restartBlink();
    void forgetLayouts() const { layouts_.clear(); }

    QString text_;
    std::vector<qsizetype> starts_{0};
    qsizetype pos_ = 0;
    qsizetype anchor_ = 0;
    Visual top_;
    qreal goalX_ = -1;   // the column that up and down keep
    QString preedit_;
    int preeditCursor_ = 0;
    std::vector<Edit> undo_;
    std::vector<Edit> redo_;
    mutable std::unordered_map<qsizetype, std::shared_ptr<QTextLayout>> layouts_;
    QBasicTimer blink_;
    bool cursorShown_ = true;
    bool selecting_ = false;
    qsizetype announcedPos_ = 0;
    qsizetype announcedAnchor_ = 0;
};

} // namespace list
