#pragma once

#include "analysis/elements.h"
#include "analysis/score.h"
#include "report/report.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace app {

// The shortlist on the page "已选择" as a table: each line of the list of
// selected names is a full name with its values for the table, the report
// and the CSV file, or a line that is not a name (kept in the list as it
// is, and shown as such).

// A full name checked, or in words for the user why the line is not one.
struct NameCheckResult {
    std::optional<report::NameEntry> entry;
    QString surname;   // of a name: one character, or two for a compound surname
    QString problem;
    bool failed = false;   // the data file could not be read: not the line's fault, tried again
};

// What the values of a name depend on besides its characters: the sex that
// "去男"/"去女" give the score, and the elements chosen from the birth time.
// A change of either makes every name be worked out again.
struct ShortlistContext {
    analysis::Sex sex = analysis::Sex::None;
    analysis::ElementPreference birth{};

    bool operator==(const ShortlistContext& o) const { return sex == o.sex && birth == o.birth; }
    bool operator!=(const ShortlistContext& o) const { return !(*this == o); }
};

constexpr int shortlistMaxLines = 1000;

// One line of the list.
struct ShortlistLine {
    QString text;                       // the line, trimmed
    std::optional<report::NameEntry> entry;   // empty: not a name
    QString surname;
    QString problem;                    // why not
    bool failed = false;                // could not be worked out (see NameCheckResult)
};

// The table's columns, in order.
enum class ShortlistColumn { Name, Pinyin, Score, Meaning, WuGe, Elements, Birth, Source };
constexpr int shortlistColumnCount = 8;
QStringList shortlistHeader();
// The text of one cell; a line that is not a name says "不是名字" under
// 拼音 and why under 字义.
QString shortlistCell(const ShortlistLine& line, ShortlistColumn column);
// What the column sorts by: the score as a number (lines that are not
// names last when sorted from the best down), else the text.
QVariant shortlistSortKey(const ShortlistLine& line, ShortlistColumn column);
// "思：思考；睿：聪明" (a character without a meaning in the list: "思：—").
QString meaningsText(const QList<report::CharMeaning>& meanings);
// 出处 of a name from a poem: "诗经·关雎：窈窕淑女，君子好逑。"
QString sourceText(const report::NameEntry& entry);

// The lines of the list and their values. A name is worked out once (by
// `check`) and kept while the context stays the same, so that following
// an edited list of a few hundred lines stays quick.
class Shortlist {
public:
    using Check = std::function<NameCheckResult(const QString& fullName, const ShortlistContext& context)>;
    explicit Shortlist(Check check) : check_(std::move(check)) {}

    // Every line of `text` that is not blank, in order, up to
    // shortlistMaxLines: a list kept for years may hold many thousands,
    // which no one compares side by side.
    QList<ShortlistLine> read(const QString& text, const ShortlistContext& context);
    // Works every name out again at the next read (a new list from a run
    // brings other poem lines).
    void forget() { known_.clear(); }

private:
    Check check_;
    ShortlistContext context_;
    QHash<QString, NameCheckResult> known_;
};

// The report on the names among `lines` (the others are left out), with
// the date of its first page and the birth time's proposal. Its surname is
// `surname` when a name has it, else the first name's.
report::Report shortlistReport(const QList<ShortlistLine>& lines, const QString& surname, const QDate& date,
                               const QString& birthProposal);

} // namespace app
