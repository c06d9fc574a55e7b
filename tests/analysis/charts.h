#pragma once
// A chart written out by hand for the tests: its pillars as text, year
// month day and, when there is one, hour ("甲子 丙寅 戊辰 庚午").
#include "analysis/bazi.h"

#include <QString>
#include <QStringList>

namespace testcharts {
inline analysis::Chart chartOf(const QString& pillars)
{
    const QStringList p = pillars.split(QLatin1Char(' '));
    analysis::Chart c;
    c.year = {p[0][0], p[0][1]};
    c.month = {p[1][0], p[1][1]};
    c.day = {p[2][0], p[2][1]};
    if (p.size() > 3)
        c.hour = analysis::Pillar{p[3][0], p[3][1]};
    return c;
}
} // namespace testcharts
