#pragma once

#include "report.h"

#include <QByteArray>
#include <QStringList>

namespace report {

// The shortlist's table, one row per name: 姓名, 拼音, 评分, one column of
// 字义 per character of the longest given name, 五格, 五行, 合生辰, 出处,
// 诗句.
QStringList csvHeader(const Report& report);
QList<QStringList> csvRows(const Report& report);

// One field as RFC 4180 writes it: quoted, with its quotes doubled, when it
// holds a comma, a quote, a line break or blanks at an end.
QString csvField(const QString& value);

// The whole file: UTF-8 with a byte order mark (without it a spreadsheet
// program reads the file in the system's code page), the header and the
// rows, each line ended by CR LF.
QByteArray toCsv(const Report& report);

} // namespace report
