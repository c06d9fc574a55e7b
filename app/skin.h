#pragma once

#include <QAbstractButton>
#include <QWidget>

class QLabel;
class QMenu;

namespace app {

// One of the four buttons of the drawn title bar.
class TitleButton : public QAbstractButton {
    Q_OBJECT
public:
    enum class Glyph { SystemMenu, Minimize, Maximize, Close };
    TitleButton(Glyph glyph, QWidget* parent);
    QSize sizeHint() const override { return {17, 17}; }

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override { update(); }
    void leaveEvent(QEvent*) override { update(); }

private:
    Glyph glyph_;
};

// The title bar that the window draws itself: caption in Tahoma bold,
// system menu at the left, minimise, maximise and close at the right.
// Dragging it moves the window; a double click maximises or restores it.
class TitleBar : public QWidget {
    Q_OBJECT
public:
    explicit TitleBar(QWidget* window, QWidget* parent);
    static constexpr int height = 22;

    TitleButton* systemMenuButton() const { return sysMenu_; }
    TitleButton* minimizeButton() const { return min_; }
    TitleButton* maximizeButton() const { return max_; }
    TitleButton* closeButton() const { return close_; }
    QMenu* systemMenu() const { return menu_; }

    void toggleMaximized();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateMaximizeState();

    QWidget* window_;
    TitleButton* sysMenu_;
    TitleButton* min_;
    TitleButton* max_;
    TitleButton* close_;
    QMenu* menu_;
    QPoint dragOffset_;
    bool manualDrag_ = false;
};

// The skin frame: covers the whole window, draws the 7F7F7F border on the
// E7E7E7 background, holds the title bar above the window's content, and
// lets the window be resized by its edges.
class SkinFrame : public QWidget {
    Q_OBJECT
public:
    explicit SkinFrame(QWidget* window);
    TitleBar* titleBar() const { return title_; }
    QWidget* content() const { return content_; }

    static constexpr int edge = 3;   // width of the grip along the border

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void leaveEvent(QEvent*) override;

private:
    Qt::Edges edgesAt(const QPoint& pos) const;

    QWidget* window_;
    TitleBar* title_;
    QWidget* content_;
};

// Fonts, palette and the style sheet of the skin, for the whole application.
void applySkin();

} // namespace app
