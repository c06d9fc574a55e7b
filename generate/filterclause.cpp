/*
 * Box i of Exclusions adds conditions[i], so the box order and this array must stay aligned.
 */
#include "filterclause.h"

namespace generate {

QString filterClause(const Exclusions& ticked)
{
    static const char* const conditions[9] = {
        " and  xiong='0'",  " and  FnOrln='0'", " and  sex<>'男'",     " and  sex<>'女'",     " and  wuxing<>'金'",
        " and  wuxing<>'木'", " and  wuxing<>'水'", " and  wuxing<>'火'", " and  wuxing<>'土'",
    };
    QString clause;
    // Boxes 0 and 2 ticked give " and  xiong='0' and  sex<>'男'".
    for (size_t i = 0; i < ticked.size(); ++i) {
        if (ticked[i])
            clause += QString::fromUtf8(conditions[i]);
    }
    return clause;
}

} // namespace generate
