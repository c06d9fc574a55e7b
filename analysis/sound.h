#pragma once

#include <QList>
#include <QString>

namespace analysis {

// A toneless syllable (as tWord.PY1 writes it: "zhang", "lv") split into
// the initial and the final a listener hears. y and w are spelling, not
// sounds: "yang" is heard as the final "iang", "wei" as "ui", "yu" and
// "ju" as "v" (ü). So two syllables sound alike exactly when both parts
// are equal, and the split of different syllables differs.
// The i of zi, ci, si, zhi, chi, shi and ri is another vowel than that of
// li and does not rhyme with it: its final is written "-i".
struct SyllableParts {
    QString initial;   // "zh", "b", ...; empty when there is none
    QString final;     // "ang", "iang", "v", "-i", "ng" ...
};
SyllableParts splitSyllable(const QString& plain);

// The syllable as one number, for the generator's statements, which
// compare numbers faster than texts: the place of its initial among the
// 21 initials (0 for none) times 64, plus the place of its final among
// the finals of Mandarin (from 1). Equal syllables have equal numbers,
// equal initials equal number / 64, equal finals equal number % 64.
// -1 for a syllable whose final is not one of Mandarin's.
int soundCode(const QString& plain);
constexpr int soundCodeInitialFactor = 64;

// Level tones (平) are the first and the second; the third, the fourth
// and the neutral tone are oblique (仄).
inline bool isLevelTone(int tone) { return tone == 1 || tone == 2; }

// One character of a full name as it is read aloud.
struct Spoken {
    QString word;    // the character
    QString plain;   // its reading without tone, as PY1
    int tone = 0;    // 0 to 4
};

// What the sound of a full name costs, with the reasons in Chinese.
struct SoundFault {
    int points = 0;
    QString why;
};

// The tones of a full name read aloud: three equal tones in a row read
// flatly (three third tones in a row change as they are read and stumble),
// a name all in level or all in oblique tones reads without rise and fall.
// At most one fault: the worse of the two.
SoundFault toneFault(const QList<Spoken>& fullName);

// Two characters of a full name, `neighbours` when they follow each other:
// the same syllable twice (10 points beside each other, 5 apart) unless
// the two are one character doubled on purpose (`doubledName`); else, for
// neighbours only, the same initial or the same final (5 points), which
// makes a tongue twister.
SoundFault pairFault(const Spoken& a, const Spoken& b, bool neighbours, bool doubledName);

// The points lost by the pairs of a full name whose given name starts at
// `givenStart`: every pair with at least one character of the given name.
// The two characters of a compound surname are not weighed against each
// other. The given name's two characters are a doubled name when they are
// one character with one reading.
QList<SoundFault> pairFaults(const QList<Spoken>& fullName, int givenStart);

// "liu chan": the readings joined by blanks, the key of the word list.
QString readingKey(const QList<Spoken>& syllables);

// A character or word as the explanation lines quote it: 「张」.
QString quoted(const QString& word);

} // namespace analysis
