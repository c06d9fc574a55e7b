/*
 * Remembers the 一字固定 character and its place between starts. restore() fills the line edit and the
 * combo box from section fixed of the settings file. keep() is connected to the end of an edit and
 * to a change of index, and writes the two values back. kept_ holds the last pair read or written,
 * as "text|place", so an unchanged box writes nothing. restoring_ stops the change that restore()
 * itself makes from being written back. A settings error is reported later in a box, and the boxes
 * go on working.
 */
#include "fixedchoice.h"

#include "messagebox.h"
#include "usersettings.h"

#include <QComboBox>
#include <QLineEdit>

namespace app {

namespace {
const QString fixedSection = QStringLiteral("fixed");
const QString characterKey = QStringLiteral("character");
const QString placeKey = QStringLiteral("place");
}

FixedChoice::FixedChoice(const QString& settingsFile, QLineEdit& character, QComboBox& place, QWidget* boxParent)
    : settingsFile_(settingsFile), character_(character), place_(place), boxParent_(boxParent)
{
    // Kept when the parent leaves the box (a click on a run's button does)
    // or presses Enter, not at every key.
    connect(&character_, &QLineEdit::editingFinished, this, &FixedChoice::keep);
    connect(&place_, &QComboBox::currentIndexChanged, this, &FixedChoice::keep);
}

generate::FixedPlace FixedChoice::placeOf(const QComboBox& place)
{
    // Index 1 is Second; any other index, including -1 for an empty combo box, is First.
    return place.currentIndex() == 1 ? generate::FixedPlace::Second : generate::FixedPlace::First;
}

void FixedChoice::restore()
{
    QMap<QString, QString> v;
    try {
        v = UserSettings(settingsFile_).read(fixedSection);
    } catch (const SettingsError& e) {
        MessageBox::criticalLater(this, boxParent_,
                                  QStringLiteral("上次“一字固定”填的字读不出来，这一格先空着。\n") + e.message());
        return;
    }
    // setCurrentIndex emits currentIndexChanged, which calls keep(); the flag makes that call
    // return without writing the values it has just read.
    restoring_ = true;
    character_.setText(v.value(characterKey));
    place_.setCurrentIndex(generate::placeFromSetting(v.value(placeKey)) == generate::FixedPlace::Second ? 1 : 0);
    restoring_ = false;
    // Taken from what the boxes now show, so a later keep() with the same values writes nothing.
    kept_ = character_.text() + QLatin1Char('|') + generate::placeSetting(placeOf(place_));
}

void FixedChoice::keep()
{
    const QString now = character_.text() + QLatin1Char('|') + generate::placeSetting(placeOf(place_));
    if (restoring_ || now == kept_)
        return;
    try {
        UserSettings(settingsFile_)
            .write(fixedSection, {{characterKey, character_.text().trimmed()},
                                  {placeKey, generate::placeSetting(placeOf(place_))}});
        // Set only after a successful write, so a failed write is tried again at the next change.
        kept_ = now;
    } catch (const SettingsError& e) {
        MessageBox::criticalLater(this, boxParent_,
                                  QStringLiteral("“一字固定”这次照用，但没能记下来，下次启动时还是原来的字。\n") + e.message());
    }
}

} // namespace app
