#pragma once

#include <QString>
#include <QWidget>

class QTextBrowser;

namespace analysis {
struct WuGeAnalysis;
}

namespace app {

// The page "五格": read-only rich text about the current name, built from
// one result. The five grids and 三才 are its first sections; more can
// follow them.
class AnalysisPage : public QWidget {
    Q_OBJECT
public:
    explicit AnalysisPage(QWidget* parent = nullptr);

    void showAnalysis(const analysis::WuGeAnalysis& a);
    // A sentence instead of an analysis: no current name, no surname, ...
    void showMessage(const QString& text);

    QString text() const;   // what the page shows, as plain text
    QTextBrowser* view() const { return view_; }

private:
    void setHtml(const QString& html);

    QTextBrowser* view_;
    QString html_;
};

// The sections of an analysis, as the page shows them.
QString wugeHtml(const analysis::WuGeAnalysis& a);

} // namespace app
