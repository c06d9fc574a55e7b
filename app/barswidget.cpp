#include "barswidget.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPalette>
#include <mutex>

namespace app {

namespace {

// A widget of bars to the accessibility tree: static text whose name is
// what the bars show.
class BarsAccessible : public QAccessibleWidget {
public:
    explicit BarsAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::StaticText) {}
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return static_cast<const BarsWidget*>(widget())->text();
        return QAccessibleWidget::text(t);
    }
};

// Qt asks the factories with the name of each class of the object, from its
// own up to QObject, so the base's name answers for every widget of bars.
QAccessibleInterface* barsFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String(BarsWidget::staticMetaObject.className()) && object && object->isWidgetType())
        return new BarsAccessible(static_cast<QWidget*>(object));
    return nullptr;
}

} // namespace

BarsWidget::BarsWidget(const QString& name, QSizePolicy::Policy horizontal, QWidget* parent) : QWidget(parent)
{
    static std::once_flag installed;
    std::call_once(installed, [] { QAccessible::installFactory(barsFactory); });
    setAccessibleName(name);
    setSizePolicy(horizontal, QSizePolicy::Fixed);
}

void BarsWidget::changed()
{
    updateGeometry();
    update();
    QAccessibleEvent e(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&e);
}

QColor BarsWidget::textColour() const
{
    return palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText);
}

QColor BarsWidget::barColour(QColor colour) const
{
    if (!isEnabled())
        colour.setAlpha(90);
    return colour;
}

} // namespace app
