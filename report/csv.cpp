/*
 * Builds a CSV table from a Report and returns it as file bytes. csvHeader and csvRows both take
 * their 字义 column count from meaningColumns, so every row has exactly as many fields as the
 * header. toCsv quotes each field through csvField, joins the fields with commas and ends each
 * line with CR LF.
 */
#include "csv.h"

namespace report {

namespace {
const char* const ordinals[] = {"一", "二", "三", "四", "五", "六"};

// Returns the largest number of meanings held by any name, and never less than 1. An empty report,
// or names without meanings, still get one 字义 column. Example: names with 2 and 3 meanings give 3
// columns.
int meaningColumns(const Report& report)
{
    qsizetype most = 1;
    for (const NameEntry& name : report.names)
        most = std::max(most, name.meanings.size());
    return int(most);
}

// Column i counts from 0. The first six columns take a Chinese ordinal and later ones take the
// plain number. Example: i = 0 gives 第一字字义 and i = 6 gives 第7字字义.
QString meaningColumnTitle(int i)
{
    const QString n = i < int(std::size(ordinals)) ? QString::fromUtf8(ordinals[i]) : QString::number(i + 1);
    return QStringLiteral("第%1字字义").arg(n);
}

QString meaningCell(const CharMeaning& m)
{
    // A character with no meaning stands alone, without the separator.
    if (m.meaning.isEmpty())
        return m.character;
    return m.character + QStringLiteral("：") + m.meaning;
}
}

QStringList csvHeader(const Report& report)
{
    QStringList header{QStringLiteral("姓名"), QStringLiteral("拼音"), QStringLiteral("评分")};
    const int meanings = meaningColumns(report);
    for (int i = 0; i < meanings; ++i)
        header << meaningColumnTitle(i);
    header << QStringLiteral("五格") << QStringLiteral("五行") << QStringLiteral("合生辰")
           << QStringLiteral("出处") << QStringLiteral("诗句");
    return header;
}

QList<QStringList> csvRows(const Report& report)
{
    const int meanings = meaningColumns(report);
    QList<QStringList> rows;
    rows.reserve(report.names.size());
    for (const NameEntry& name : report.names) {
        QStringList row{name.fullName, name.pinyin, QString::number(name.total)};
        // A name with fewer meanings than the widest is padded with empty cells, so 五格 and the
        // columns after it sit in the same place on every row.
        for (int i = 0; i < meanings; ++i)
            row << (i < name.meanings.size() ? meaningCell(name.meanings[i]) : QString());
        row << name.wuge.summary << name.elements << fitText(name.fit, name.fitNote) << name.sourceTitle
            << name.sourceLine;
        rows << row;
    }
    return rows;
}

QString csvField(const QString& value)
{
    // Blanks at an end are quoted too: some readers trim them otherwise.
    const bool quote = value.contains(QLatin1Char(',')) || value.contains(QLatin1Char('"'))
                       || value.contains(QLatin1Char('\n')) || value.contains(QLatin1Char('\r'))
                       || (!value.isEmpty() && (value.front().isSpace() || value.back().isSpace()));
    if (!quote)
        return value;
    QString doubled = value;
    // Only the quotes inside the value are doubled; the two enclosing quotes are added afterwards.
    doubled.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + doubled + QLatin1Char('"');
}

QByteArray toCsv(const Report& report)
{
    QString text;
    // Commas are added between fields only after each field is quoted, so a comma inside a field
    // never splits it.
    const auto addLine = [&text](const QStringList& fields) {
        for (qsizetype i = 0; i < fields.size(); ++i) {
            if (i > 0)
                text += QLatin1Char(',');
            text += csvField(fields[i]);
        }
        text += QStringLiteral("\r\n");
    };
    addLine(csvHeader(report));
    for (const QStringList& row : csvRows(report))
        addLine(row);
    return QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8();
}

} // namespace report
