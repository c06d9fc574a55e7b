#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

namespace app {

// What the widgets of bars (ElementBars, ScoreBars) share: their text is
// their accessible name, so that a screen reader reads what the bars show;
// they draw in the palette's colours, faded while disabled; and they want
// their whole size, since a bar cut short would show another figure.
class BarsWidget : public QWidget {
    Q_OBJECT
public:
    // What the bars show, in words.
    virtual QString text() const = 0;

    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    // `name` is the accessible name until the bars show something.
    BarsWidget(const QString& name, QSizePolicy::Policy horizontal, QWidget* parent);

    // After new values: the layout, the screen and the accessibility tree
    // learn of them.
    void changed();
    QColor textColour() const;
    // A bar's colour as the widget shows it (paler while disabled).
    QColor barColour(QColor colour) const;
};

} // namespace app
