#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;
class QTextBrowser;

namespace analysis {
struct WuGeAnalysis;
}

namespace app {

// The page "五格": read-only rich text about the current name, built from
// one result. The five grids and 三才 are its first sections; the window
// adds more after them. Above the text, the button "生辰分字" and the
// elements chosen from the birth time.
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

    QString text() const;   // what the page shows, as plain text
    QTextBrowser* view() const { return view_; }
    QPushButton* birthButton() const { return birthButton_; }

signals:
    void birthRequested();   // "生辰分字" on the page

private:
    void setHtml(const QString& html);

    QPushButton* birthButton_;
    QLabel* chosenLabel_;
    QTextBrowser* view_;
    QString html_;
};

} // namespace app
