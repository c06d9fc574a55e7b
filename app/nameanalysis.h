#pragma once

#include "analysis/elements.h"
#include "analysis/strokes.h"
#include "analysis/wugetables.h"

#include <QObject>
#include <QString>
#include <memory>
#include <optional>

class QTabWidget;
class QWidget;

namespace analysis {
class BadSounds;
struct WuGeAnalysis;
}
namespace db {
class Database;
}
namespace generate {
struct SurnameProfile;
}

namespace app {

class AnalysisPage;
class ChoiceSource;
class NameChecker;
class NameList;

// What the page "五格" shows: the five grids and 三才 of the current name
// with the surname in "输入你姓：", worked out offline from the data file,
// then its score, the poem it comes from and whether it brings the
// elements chosen from the birth time. A name typed in "测名" (or handed
// over by showFullName) gets the same sections instead, with its readings
// and meanings and the poem lines that hold it, until the current row
// moves; a text that is not a name gets one line under the box and changes
// nothing else.
//
// The page follows the current row, the surname box and the boxes
// "去男"/"去女": each change only marks it stale, and it is worked out on
// the next turn of the event loop, and only while it is the page in front
// (else when it comes to the front), so that stepping through thousands of
// rows or a run costs nothing. Errors are written on the page, never in a
// box: the page updates at every step.
class NameAnalysis : public QObject {
    Q_OBJECT
public:
    // `tab` is the page of `pages` that holds `page`.
    NameAnalysis(db::Database& db, NameList& names, const generate::SurnameProfile& profile,
                 const ChoiceSource& boxes, AnalysisPage& page, QTabWidget& pages, QWidget& tab);
    ~NameAnalysis() override;

    // The current name or the surname changed: the page follows the list
    // again.
    void rowChanged();
    // The sex changed: whatever the page shows is worked out again.
    void choiceChanged();
    // During a run the page says so instead of analysing.
    void setRunning(bool running) { running_ = running; }
    void setChosenElements(analysis::ElementSet chosen);
    // 生辰分字's preference: said whole above the page, its 喜 weighed
    // against each name.
    void setBirthPreference(const analysis::ElementPreference& preference);
    // "五格分析": the page to the front, up to date.
    void showPage();

public slots:
    // Shows the page with this name, as if typed in "测名" and checked.
    void showFullName(const QString& fullName);

private:
    void check(const QString& fullName, const QStringList& readings);
    void showChecked();
    void updateRow();
    bool inFront() const;
    void update();
    QString scoreSection(const analysis::WuGeAnalysis& a, const QString& surname);
    QString poemSection();
    QString chosenElementsSection() const;

    db::Database& db_;
    NameList& names_;
    const generate::SurnameProfile& profile_;
    const ChoiceSource& boxes_;
    AnalysisPage& page_;
    QTabWidget& pages_;
    QWidget& tab_;
    analysis::StrokeTable namingStrokes_;
    std::optional<analysis::WuGeTables> wugeTables_;   // read at the first analysis
    std::unique_ptr<analysis::BadSounds> badSounds_;     // read at the first score shown
    std::unique_ptr<NameChecker> checker_;               // made at the first name checked
    // The name of "测名" the page shows instead of the current row, with
    // the readings chosen for its given name; empty: the page follows the row.
    QString checked_;
    QStringList checkedReadings_;
    analysis::ElementSet chosen_;
    bool running_ = false;
    bool stale_ = true;
    bool queued_ = false;
};

} // namespace app
