#pragma once

#include "analysis/score.h"
#include "barswidget.h"

#include <QList>
#include <QString>

namespace app {

// The parts of a name's score as bars, one a part (字义 32/40 …), under the
// total; a part that only caps the total (谐音) is a line of its words, red
// when the name sounds like a word of bad meaning. Its text is its
// accessible name.
class ScoreBars : public BarsWidget {
    Q_OBJECT
public:
    explicit ScoreBars(QWidget* parent = nullptr);

    void setScore(const analysis::Score& score);
    void clear();
    bool isEmpty() const { return parts_.isEmpty(); }
    // "评分 72：字义 32/40、搭配 6/15 …"; "评分" alone when empty.
    QString text() const override;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    int rows() const;
    int total_ = 0;
    bool soundsBad_ = false;
    QList<analysis::ScorePart> parts_;
};

} // namespace app
