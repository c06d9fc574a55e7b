#pragma once

#include <QString>

namespace db {
class Database;
}

namespace generate {

// 一字固定: a family that gives every child of a generation one shared
// character (辈分字) wants only names that hold it, in its place. A run
// with a fixed character makes two-character names whose character in that
// place is the fixed one and whose other character comes from the
// dictionary as always (the exclusion boxes, and in a tone-pattern run the
// tone box of the free place). The fixed character itself is the family's
// choice: no box leaves it out and no tone box applies to it.
enum class FixedPlace { First, Second };

struct FixedCharacter {
    QString character;   // one character of the dictionary; empty: nothing fixed
    FixedPlace place = FixedPlace::First;

    bool isSet() const { return !character.isEmpty(); }
    bool isFirst() const { return isSet() && place == FixedPlace::First; }
    bool isSecond() const { return isSet() && place == FixedPlace::Second; }
};

// The box as typed, read for a run: blanks around it are dropped, and an
// empty box fixes nothing. `problem` says, for the user, why the text is no
// character a run can fix (more than one character, a letter or a digit,
// a character the dictionary lacks); the run does not start then.
struct FixedCheck {
    FixedCharacter fixed;
    QString problem;
};
FixedCheck checkFixedCharacter(db::Database& db, const QString& typed, FixedPlace place);

// The place as jiaming.ini keeps it ("first", "second") and back; anything
// else reads as the first place.
QString placeSetting(FixedPlace place);
FixedPlace placeFromSetting(const QString& stored);

} // namespace generate
