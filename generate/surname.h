#pragma once

#include "surnameprofile.h"

namespace db {
class Database;
class Query;
}

namespace generate {

// The two runs look the surname up alike, except that the any-combination
// run also appends the second character's Xing to the pinyin.
enum class LookUpVariant { TonePattern, AnyCombination };

// Fills `profile` from the dictionary rows whose Word contains the surname
// (or its first and second character), as the run start shows and stores
// it. The text goes into the statement as a bound value: "%" and "_" in it
// keep their pattern meaning, a quote is just a quote. `q` is left open on
// the last look-up, with its filter switched off.
SurnameProfile lookUpSurname(db::Query& q, const QString& typed, LookUpVariant variant);

// The surname typed in "输入你姓：" as every run and the page read it: the
// text without blanks at its ends, one character or two (a compound
// surname), each a Chinese character the dictionary (tWord) has. The tone
// runs, the poetry run and the page all go through this, so that a surname
// the dictionary knows only in part is refused everywhere with the same
// words instead of being scored three ways. `problem` is empty when the
// surname is usable; then `surname` holds it.
struct SurnameCheck {
    QString surname;
    QString problem;
};
SurnameCheck checkSurname(db::Database& db, const QString& typed);

// Replaces the one row of TXing.
void storeSurnameProfile(db::Database& db, const SurnameProfile& profile);

// Reads the first row of TXing; false when it has none. `q` is left open.
bool loadLastSurname(db::Query& q, SurnameProfile& profile);

// Splits a typed surname the way its length in GBK bytes decides: two bytes
// are one look-up; four or more are the characters of bytes 1-2 and 3-4
// (the rest is ignored); one or three bytes are no look-up at all.
struct SurnameParts {
    QString first;
    QString second;   // empty for a single look-up
    bool lookUp = false;
};
SurnameParts splitSurname(const QString& typed);

// Whether two characters are one compound surname (复姓): those of the
// Hundred Family Surnames (万俟 … 第五), less the pairs there that are two
// single surnames side by side (岳帅, 仉督 …). A full name typed whole
// starts with one of these or with the surname of the last run; else its
// surname is its first character.
bool isCompoundSurname(const QString& twoCharacters);

} // namespace generate
