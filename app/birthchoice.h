#pragma once

#include "analysis/elements.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <array>
#include <memory>

class QWidget;

namespace analysis {
class Calendar;
}

namespace app {

class BirthDialog;

// 生辰分字 and the runs: the dialog of the birth time and the choice made
// in it. "按此选字" hands over a preference (喜, 忌) that the runs and the
// page "五格" weigh in the score; the window shows it in one line until the
// parent clears it, and it is kept in section [birth] of jiaming.ini beside
// the birth time. The strict choice ("只留这些五行的字") is a preference too
// and also sets the boxes 去金 … 去土 that the next run reads (choose).
class BirthChoice : public QObject {
    Q_OBJECT
public:
    // The dialog opens over `window`; its last birth time and the choice
    // are kept in `settingsFile`.
    BirthChoice(const QString& settingsFile, QWidget* window);
    ~BirthChoice() override;

    // Opens the dialog, or brings it to the front, showing the choice held.
    // The calendar is loaded when it first opens (a third of a second) and
    // kept.
    void openDialog();

    // The choice kept from the last session; preferenceChanged follows.
    void restore();
    analysis::ElementPreference preference() const { return preference_; }
    analysis::ElementSet chosen() const { return preference_.preferred; }
    // Holds and keeps a choice (an empty one clears it); preferenceChanged
    // follows.
    void setPreference(const analysis::ElementPreference& preference);
    void clear() { setPreference({}); }

    // The boxes 去金 … 去土, in the order of analysis::allElements: ticked
    // for every element not chosen, unticked for the chosen ones. Changes
    // `ticked` so and gives the message that says what changed, with the
    // boxes' captions.
    static QString choose(analysis::ElementSet chosen, std::array<bool, analysis::elementCount>& ticked,
                          const std::array<QString, analysis::elementCount>& captions);

    // The line the window shows for a choice: "按生辰：喜 水、木；忌 金".
    static QString lineText(const analysis::ElementPreference& preference);

signals:
    // "按此选字" with "只留这些五行的字": the elements to keep.
    void elementsChosen(analysis::ElementSet chosen);
    void preferenceChanged(const analysis::ElementPreference& preference);

private:
    QString settingsFile_;
    QWidget* window_;
    std::unique_ptr<analysis::Calendar> calendar_;
    QPointer<BirthDialog> dialog_;
    analysis::ElementPreference preference_;
};

} // namespace app
