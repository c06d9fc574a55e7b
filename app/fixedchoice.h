#pragma once

#include "generate/fixedcharacter.h"

#include <QObject>
#include <QString>

class QComboBox;
class QLineEdit;
class QWidget;

namespace app {

// 一字固定 on the window: the box of the fixed character and the choice of
// its place (第一字/第二字), kept in section [fixed] of jiaming.ini so that
// a family's generation character is there at the next start. The runs
// read the boxes as RunChoice; this class only remembers them. A value
// that cannot be kept or read is said once, and the boxes work on.
class FixedChoice : public QObject {
    Q_OBJECT
public:
    FixedChoice(const QString& settingsFile, QLineEdit& character, QComboBox& place, QWidget* boxParent);

    // The boxes as last kept; at the start, before the user types.
    void restore();

    static generate::FixedPlace placeOf(const QComboBox& place);

private:
    void keep();

    QString settingsFile_;
    QLineEdit& character_;
    QComboBox& place_;
    QWidget* boxParent_;
    bool restoring_ = false;
    QString kept_;   // what the file holds, so that an unchanged box writes nothing
};

} // namespace app
