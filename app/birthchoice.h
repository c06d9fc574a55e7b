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

// 生辰分字 and the runs: the dialog of the birth time, the elements chosen
// in it, which the window keeps for the session, and what they do to the
// boxes 去金 … 去土 that the next run reads. A line on the window that shows
// the choice would follow elementsChosen().
class BirthChoice : public QObject {
    Q_OBJECT
public:
    // The dialog opens over `window`; its last birth time is kept in
    // `settingsFile`.
    BirthChoice(const QString& settingsFile, QWidget* window);
    ~BirthChoice() override;

    // Opens the dialog, or brings it to the front. The calendar is loaded
    // when it first opens (a third of a second) and kept.
    void openDialog();

    analysis::ElementSet chosen() const { return chosen_; }

    // The boxes 去金 … 去土, in the order of analysis::allElements: ticked
    // for every element not chosen, unticked for the chosen ones. Changes
    // `ticked` so, keeps the choice, and gives the message that says what
    // changed, with the boxes' captions.
    QString choose(analysis::ElementSet chosen, std::array<bool, analysis::elementCount>& ticked,
                   const std::array<QString, analysis::elementCount>& captions);

signals:
    // "按此选字" in the dialog.
    void elementsChosen(analysis::ElementSet chosen);

private:
    QString settingsFile_;
    QWidget* window_;
    std::unique_ptr<analysis::Calendar> calendar_;
    QPointer<BirthDialog> dialog_;
    analysis::ElementSet chosen_;
};

} // namespace app
