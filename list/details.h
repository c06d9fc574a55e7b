#pragma once

#include "generate/surnameprofile.h"

#include <QString>

namespace db {
class Query;
}

namespace list {

// What the details of a name need from the window: the surname box, the
// detail boxes and the remarks memo.
class DetailsView {
public:
    enum Box { FullName, Pinyin, Tones, Elements, Strokes, Unlucky };
    virtual ~DetailsView() = default;
    virtual QString surnameText() const = 0;
    virtual void setBox(Box box, const QString& text) = 0;
    virtual void clearRemarks() = 0;
    virtual void addRemark(const QString& line) = 0;
};

inline const QString unluckyMark = QStringLiteral("凶(不雅)");

// Shows the list's current row combined with the surname of the last run:
// full name, pinyin, tones, elements, total strokes, the unlucky mark, and
// one line of remarks for each dictionary row of the name's first and last
// character (read through `remarks`). Does nothing while the list stands
// past its end. A step that fails ends the details there without a word:
// the boxes set before it keep their new text, the others their old one.
void showDetails(db::Query& list, db::Query& remarks, const generate::SurnameProfile& profile, DetailsView& view);
// The same for the row the list holds current also while it stands past
// its end (after Ctrl+End, or a step past the last row, the last row is
// current): the details follow the row whatever moved it there.
void showCurrentRowDetails(db::Query& list, db::Query& remarks, const generate::SurnameProfile& profile,
                           DetailsView& view);

} // namespace list
