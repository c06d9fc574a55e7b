/*
 * Turns the plain text of the selected-names list into table lines and report data.
 * Shortlist::read checks each trimmed line through the function it was given and caches the
 * results for one context. shortlistCell and shortlistSortKey then render each line for the table,
 * and shortlistReport gathers the lines that hold a name. A change of sex or birth preference
 * drops the cache, so cached values never mix two contexts.
 */
#include "shortlist.h"

#include <QVariant>

namespace app {

// Labels follow the order of ShortlistColumn; their count must equal shortlistColumnCount.
QStringList shortlistHeader()
{
    // The CSV file (report/csv.h) has the same columns, its meanings one
    // column a character.
    return {QStringLiteral("姓名"), QStringLiteral("拼音"), QStringLiteral("评分"), QStringLiteral("字义"),
            QStringLiteral("五格"), QStringLiteral("五行"), QStringLiteral("合生辰"), QStringLiteral("出处")};
}

// For example, 思 meaning 思考 and 睿 with no meaning give "思：思考；睿：—".
QString meaningsText(const QList<report::CharMeaning>& meanings)
{
    QStringList parts;
    for (const report::CharMeaning& m : meanings)
        parts << m.character + QStringLiteral("：") + (m.meaning.isEmpty() ? QStringLiteral("—") : m.meaning);
    return parts.join(QStringLiteral("；"));
}

QString sourceText(const report::NameEntry& entry)
{
    // Title and line are joined by "：" when both exist; either stands alone when the other is
    // empty.
    if (entry.sourceLine.isEmpty())
        return entry.sourceTitle;
    if (entry.sourceTitle.isEmpty())
        return entry.sourceLine;
    return entry.sourceTitle + QStringLiteral("：") + entry.sourceLine;
}

QString shortlistCell(const ShortlistLine& line, ShortlistColumn column)
{
    // A line without an entry fills three cells: its text, a label that tells a failed data read
    // apart from a non-name, and the reason under 字义.
    if (!line.entry) {
        switch (column) {
        case ShortlistColumn::Name:
            return line.text;
        case ShortlistColumn::Pinyin:
            return line.failed ? QStringLiteral("算不出来") : QStringLiteral("不是名字");
        case ShortlistColumn::Meaning:
            return line.problem;
        default:
            return QString();
        }
    }
    const report::NameEntry& e = *line.entry;
    switch (column) {
    case ShortlistColumn::Name:
        return e.fullName;
    case ShortlistColumn::Pinyin:
        return e.pinyin;
    case ShortlistColumn::Score:
        return QString::number(e.total);
    case ShortlistColumn::Meaning:
        return meaningsText(e.meanings);
    case ShortlistColumn::WuGe:
        return e.wuge.summary;
    case ShortlistColumn::Elements:
        return e.elements;
    case ShortlistColumn::Birth:
        return report::fitText(e.fit, e.fitNote);
    case ShortlistColumn::Source:
        return sourceText(e);
    }
    return QString();
}

QVariant shortlistSortKey(const ShortlistLine& line, ShortlistColumn column)
{
    // Scores sort as numbers, so 9 comes before 72 rather than after it as text would; a non-name
    // gets -1.
    if (column == ShortlistColumn::Score)
        return line.entry ? line.entry->total : -1;
    return shortlistCell(line, column);
}

QList<ShortlistLine> Shortlist::read(const QString& text, const ShortlistContext& context)
{
    // Sex or birth preference changes every value, so all cached results are dropped.
    if (context != context_) {
        known_.clear();
        context_ = context;
    }
    QList<ShortlistLine> lines;
    const QStringList raw = text.split(QLatin1Char('\n'));
    QHash<QString, NameCheckResult> used;
    for (const QString& r : raw) {
        const QString t = r.trimmed();
        // Blank lines are skipped and do not count toward shortlistMaxLines.
        if (t.isEmpty())
            continue;
        if (lines.size() == shortlistMaxLines)
            break;
        auto it = known_.constFind(t);
        const NameCheckResult result = it != known_.cend() ? *it : check_(t, context);
        // A failed check stays out of the new cache, so the next read tries it again.
        if (!result.failed)
            used.insert(t, result);
        lines.append({t, result.entry, result.surname, result.problem, result.failed});
    }
    // Only the names still in the list are kept: a list edited for a long
    // session does not grow the memory.
    known_ = std::move(used);
    return lines;
}

report::Report shortlistReport(const QList<ShortlistLine>& lines, const QString& surname, const QDate& date,
                               const QString& birthProposal)
{
    report::Report r;
    r.date = date;
    r.birthProposal = birthProposal;
    for (const ShortlistLine& line : lines) {
        if (!line.entry)
            continue;
        r.names.append(*line.entry);
        // The first name's surname is taken, then replaced by the first one equal to `surname`.
        // With surnames 王, 李 and `surname` 李 the result is 李; with no match it stays 王.
        if (r.surname.isEmpty() || line.surname == surname)
            r.surname = line.surname;
    }
    return r;
}

} // namespace app
