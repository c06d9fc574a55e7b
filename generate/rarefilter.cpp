/*
 * Builds the SQL condition that restricts dictionary selections to level-one characters.
 */
#include "rarefilter.h"

namespace generate {

QString rareFilterClause(bool ticked)
{
    return ticked ? QStringLiteral(" and  level=1") : QString();
}

} // namespace generate
