#pragma once

#include "analysis/bazi.h"
#include "analysis/elements.h"
#include "analysis/strength.h"
#include "elementbars.h"

#include <QDialog>
#include <array>

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSpinBox;

namespace app {

// The dialog "生辰分字": the birth time in; the 八字, the day master's
// strength with the elements that help it (喜用) and those to avoid (忌),
// and the simple count of the five elements out.
//
// A changed input marks the chart shown as old (a line says so, the result
// is greyed) and disables "按此选字" until "排八字" computes the new one.
// The proposal is the 喜用 of the strength reading; the parent may change it
// with the boxes 金 木 水 火 土. "按此选字" closes the dialog and hands the
// choice to the window in one of two ways, as the parent picks:
//   - by default a preference (preferButton): the run should rank names that
//     bring the preferred elements first and those that bring avoided ones
//     last, leaving the boxes 去X as they are;
//   - "只留这些五行的字" (strictButton): the old strict filter, the window
//     ticks 去X for every element not chosen.
// Either way `preferenceChosen` carries the result (`strict` says which),
// and `preference()` gives the same while the dialog is open; with the
// strict choice `elementsChosen` follows, which the window answers by
// setting its boxes.
// The last birth time computed is kept in section [birth] of the settings
// file and filled in the next time. The dialog fits the screen it opens on;
// its content scrolls where the screen is too small, its buttons do not.
class BirthDialog : public QDialog {
    Q_OBJECT
public:
    // The longest longitude the box takes, typed or read from the settings.
    static constexpr int maxLongitudeLength = 40;

    // `calendar` must outlive the dialog. `chosen`: the elements the window
    // holds from an earlier choice, shown instead of the proposal for the
    // remembered birth time.
    BirthDialog(analysis::Calendar& calendar, const QString& settingsFile, analysis::ElementSet chosen,
                QWidget* parent = nullptr);

    // ---- the birth time
    QRadioButton* gregorianButton;
    QRadioButton* lunarButton;
    QSpinBox* yearBox;
    QComboBox* monthBox;
    QComboBox* dayBox;
    QCheckBox* leapBox;
    QLineEdit* timeEdit;         // typed as a whole: 0830, 8:30, 2015 (analysis::parseClockTime)
    QLabel* timeReadingLabel;    // how the typed time is read: "按 08:30 算"
    QCheckBox* hourUnknownBox;
    QLineEdit* longitudeEdit;
    QComboBox* ziBox;
    QPushButton* computeButton;
    QLabel* messageLabel;   // bad input, and a birth time that could not be remembered
    QLabel* staleLabel;     // shown while the result is that of an earlier input

    // ---- the chart
    std::array<QLabel*, 4> pillarLabels;    // 年柱 月柱 日柱 时柱: "甲辰"
    std::array<QLabel*, 4> elementLabels;   // their elements: "木 土"
    QLabel* detailsLabel;                   // dates, 生肖, 日主
    QLabel* termLabel;                      // a 节 within 30 minutes of the birth
    QLabel* notesLabel;                     // the chart's other notes
    ElementBars* countBars;                 // the simple count, and with the hidden stems
    QLabel* missingLabel;                   // "缺：水" / "五行不缺。"

    // ---- the day master's strength
    QLabel* strengthLabel;                  // "身弱　帮身 40%"
    QLabel* explanationLabel;               // the reading, line by line
    ElementBars* forceBars;                 // the points of each element
    QLabel* methodLabel;                    // the method and its weights

    // ---- the choice
    std::array<QCheckBox*, analysis::elementCount> elementBoxes;   // 金 木 水 火 土: preferred
    QLabel* avoidLabel;                     // "忌：金、木、水"
    QRadioButton* preferButton;             // 优先带这些五行 (default)
    QRadioButton* strictButton;             // 只留这些五行的字
    QLabel* proposalLabel;
    QPushButton* applyButton;   // 按此选字
    QPushButton* closeButton;

    // The birth time the controls hold; InputError for an unreadable time
    // or longitude.
    analysis::BirthInput input() const;
    void setInput(const analysis::BirthInput& in);
    analysis::ElementSet chosen() const;
    // The choice as it stands: the ticked elements, the reading's 忌 less
    // the ticked ones, and whether "只留这些五行的字" is picked.
    analysis::ElementPreference preference() const;
    // Shows a choice the window holds (its boxes and its way), for the
    // chart shown.
    void setPreference(const analysis::ElementPreference& p);
    // Whether the result shown belongs to the input as it is now.
    bool isResultCurrent() const { return hasResult_ && !stale_; }

    // "排八字": shows the chart of the input and remembers the input, or
    // shows why the input is no birth time and changes nothing else.
    bool compute();

signals:
    // "按此选字": the parent's choice, a preference or the strict filter.
    void preferenceChosen(const analysis::ElementPreference& preference);
    // "按此选字" with "只留这些五行的字": the elements to keep.
    void elementsChosen(analysis::ElementSet chosen);

protected:
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void buildControls();
    QWidget* buildBirthGroup();
    QWidget* buildChartGroup();
    QWidget* buildStrengthGroup();
    QWidget* buildChoiceGroup();
    void setCalendarShown(bool lunar);
    void switchCalendar(bool lunar);
    void showChart(const analysis::Chart& chart);
    void clearResult();
    void markStale();
    void setResultState(bool hasResult, bool stale);
    void showTimeReading();
    void updateChoice();
    void applyFonts();
    void fitToScreen();
    void remember(const analysis::BirthInput& in);
    void recall();

    analysis::Calendar& calendar_;
    QString settingsFile_;
    analysis::ElementSet initialChoice_;
    analysis::ElementSet readingAvoids_;   // 忌 of the reading shown
    bool hasResult_ = false;
    bool stale_ = false;
    bool shownLunar_ = false;
    int quietInput_ = 0;   // > 0 while the dialog itself fills the inputs
    QScrollArea* scroll_ = nullptr;
    QWidget* content_ = nullptr;
    QBoxLayout* columns_ = nullptr;
    QWidget* leftColumn_ = nullptr;
    QWidget* rightColumn_ = nullptr;
    QWidget* buttons_ = nullptr;
    std::array<QGroupBox*, 3> resultGroups_{};   // greyed while stale
};

} // namespace app
