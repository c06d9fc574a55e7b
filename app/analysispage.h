#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextBrowser;

namespace analysis {
struct Score;
struct WuGeAnalysis;
}

namespace app {

struct CheckedChar;
class ScoreBars;

// The page "五格": read-only rich text about the current name, built from
// one result. The five grids and 三才 are its first sections; the window
// adds more after them. Above the text, the button "生辰分字" and the
// elements chosen from the birth time, and the box "测名" that shows any
// name typed in (with a choice of reading for a character that names read
// in several ways) instead of the current one; a line under them says why
// a typed text is not a name. Beside the text, the score's parts as bars.
class AnalysisPage : public QWidget {
    Q_OBJECT
public:
    explicit AnalysisPage(QWidget* parent = nullptr);

    // The five grids and 三才, then `moreHtml` (sections of the window).
    void showAnalysis(const analysis::WuGeAnalysis& a, const QString& moreHtml = QString());
    // What the line above the text says about the elements chosen from the
    // birth time ("" when none are chosen).
    void setChosenElements(const QString& elements);
    // A sentence instead of an analysis: no current name, no surname, ...
    void showMessage(const QString& text);

    // Any sections, for a name typed in "测名".
    void showSections(const QString& html);
    // The bars of the name shown; cleared by showMessage.
    void setScore(const analysis::Score& score);
    void clearScore();

    // What "测名" says about a text that is not a name; empty hides it.
    void setCheckMessage(const QString& text);
    QString checkMessage() const;
    // The readings offered for the characters of the name checked (a box
    // for each that has more than one), the one used chosen; none hides them.
    void setReadingChoices(const QList<CheckedChar>& given);
    // The readings chosen in those boxes, one per character of the given
    // name (empty where there is no choice).
    QStringList chosenReadings() const;

    QString text() const;   // what the page shows, as plain text
    QTextBrowser* view() const { return view_; }
    QPushButton* birthButton() const { return birthButton_; }
    QLineEdit* checkEdit() const { return checkEdit_; }
    QPushButton* checkButton() const { return checkButton_; }
    ScoreBars* scoreBars() const { return bars_; }
    QList<QComboBox*> readingBoxes() const { return readingBoxes_; }

signals:
    void birthRequested();   // "生辰分字" on the page
    // "测一测" or Enter in "测名": the text typed.
    void checkRequested(const QString& name);
    // Another reading chosen for a character of the name checked.
    void readingsChosen(const QStringList& readings);

private:
    void setHtml(const QString& html);

    QPushButton* birthButton_;
    QLabel* chosenLabel_;
    QLineEdit* checkEdit_;
    QWidget* readings_;
    QList<QComboBox*> readingBoxes_;   // one per character of the given name; null where there is no choice
    QPushButton* checkButton_;
    QLabel* checkMessage_;
    QTextBrowser* view_;
    ScoreBars* bars_;
    QString html_;
};

} // namespace app
