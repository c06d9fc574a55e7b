#pragma once

#include "analysis/bazi.h"
#include "analysis/elements.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTimeEdit;

namespace app {

// The dialog "生辰分字": the birth time in; the 八字, the count of the five
// elements and the elements a name should bring out. "按此选字" hands the
// chosen elements to the window (elementsChosen) and closes the dialog.
// The last birth time computed is kept in section [birth] of the settings
// file and filled in the next time.
class BirthDialog : public QDialog {
    Q_OBJECT
public:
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
    QTimeEdit* timeEdit;
    QCheckBox* hourUnknownBox;
    QLineEdit* longitudeEdit;
    QComboBox* ziBox;
    QPushButton* computeButton;
    QLabel* messageLabel;   // bad input, and a birth time that could not be remembered

    // ---- the result
    std::array<QLabel*, 4> pillarLabels;    // 年柱 月柱 日柱 时柱: "甲辰"
    std::array<QLabel*, 4> elementLabels;   // their elements: "木 土"
    QLabel* detailsLabel;                   // lunar date, 生肖, 日主, counts, missing
    QLabel* notesLabel;                     // what the user should know about this chart
    std::array<QCheckBox*, analysis::elementCount> elementBoxes;   // 金 木 水 火 土
    QLabel* proposalLabel;
    QPushButton* applyButton;   // 按此选字
    QPushButton* closeButton;

    // The birth time the controls hold; InputError for an unreadable longitude.
    analysis::BirthInput input() const;
    void setInput(const analysis::BirthInput& in);
    analysis::ElementSet chosen() const;

    // "排八字": shows the chart of the input and remembers the input, or
    // shows why the input is no birth time and changes nothing else.
    bool compute();

signals:
    void elementsChosen(analysis::ElementSet chosen);

private:
    void buildControls();
    void setCalendarShown(bool lunar);
    void switchCalendar(bool lunar);
    void showChart(const analysis::Chart& chart, const analysis::Balance& balance);
    void clearResult();
    void updateApply();
    void remember(const analysis::BirthInput& in);
    void recall();

    analysis::Calendar& calendar_;
    QString settingsFile_;
    analysis::ElementSet initialChoice_;
    bool hasResult_ = false;
    bool shownLunar_ = false;
};

} // namespace app
