#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

// Naming strokes (康熙笔画): the stroke count that Chinese naming practice
// uses for the five grids. A character counts on its traditional form, as
// the Kangxi dictionary files it: the strokes of its radical in the
// radical's full form (氵 as 水 4, 艹 as 艸 6, 阝 as 阜 8 or 邑 7) plus the
// strokes outside the radical. 一 to 十 count 1 to 10.
namespace dict {

// The strokes of Kangxi radical 1..214 in its full form; 0 outside.
int kangxiRadicalStrokes(int radical);

// What the naming strokes need from Unihan, for the characters asked for
// and their traditional forms.
struct StrokeUnihan {
    bool hasKangxi = false;                          // the data still has kRSKangXi (withdrawn in Unicode 15.1)
    QHash<char32_t, QString> kangxi;                 // kRSKangXi: "57.8", "96.-1"
    QHash<char32_t, QString> radicalStroke;          // kRSUnicode, first value: "167'.6"
    QHash<char32_t, QList<char32_t>> traditional;    // kTraditionalVariant, in Unihan's order
    QSet<char32_t> taiwanCommon;                     // kIRG_TSource in plane 1 of CNS 11643
    QHash<QString, QString> radicalCharacters;       // "57" -> "弓", for the explanations
};

// Reads Unihan_Variants, Unihan_IRGSources and, where it exists,
// Unihan_RadicalStrokeCounts. A damaged file raises dict::Error.
StrokeUnihan readStrokeUnihan(const QString& folder, const QList<char32_t>& chars,
                              const QHash<QString, QString>& radicalCharacters);

// What the rule gives for one character.
struct DerivedStrokes {
    char32_t form = 0;
    QString formRule;    // why this form
    int strokes = 0;     // 0: this Unihan lacks kRSKangXi, so the count is unknown here
    QString basis;       // "kRSKangXi 57.8", "kRSUnicode 9.10" or "numeral"
    QString sum;         // "弓 3 + 8"
};
DerivedStrokes deriveNamingStrokes(char32_t c, const StrokeUnihan& u);

// A line of naming-strokes.txt (basis) or naming-strokes-exceptions.txt
// (reason).
struct StrokeEntry {
    char32_t form = 0;
    int strokes = 0;
    QString basis;
    QString reason;
    int line = 0;
};
inline const QString strokeListFile = QStringLiteral("naming-strokes.txt");
inline const QString strokeExceptionFile = QStringLiteral("naming-strokes-exceptions.txt");

QHash<char32_t, StrokeEntry> readStrokeList(const QString& folder);
QHash<char32_t, StrokeEntry> readStrokeExceptions(const QString& folder);

// Writes naming-strokes.txt for `chars` (in this order) from Unihan, with
// the header that says how it was made. Needs kRSKangXi.
void writeStrokeList(const QString& path, const QList<char32_t>& chars, const StrokeUnihan& u);

// A character's naming strokes as the dictionary keeps them.
struct NamingStroke {
    QString form;
    int strokes = 0;
    QString explanation;   // for the report
};

struct StrokeCheck {
    int checked = 0;     // lines derived again from Unihan and found equal
    int unchecked = 0;   // lines this Unihan cannot derive (no kRSKangXi)
};

// The naming strokes of every character of `chars`: the list, checked line
// by line against the rule wherever this Unihan can derive it, with the
// curated exceptions applied. A line that differs from the rule, a
// character without a line, a line for a character outside `chars`, or an
// exception that is not one raises dict::Error naming file and line.
QHash<char32_t, NamingStroke> namingStrokes(const QList<char32_t>& chars, const QString& listFolder,
                                            const StrokeUnihan& u, StrokeCheck* check = nullptr);

} // namespace dict
