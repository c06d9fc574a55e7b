#pragma once

#include <QString>
#include <array>

namespace generate {

// The nine exclusion boxes, in the order the clause is built: unlucky,
// surname, male, female, then the elements metal, wood, water, fire, earth.
using Exclusions = std::array<bool, 9>;

// The condition appended to every selection of dictionary characters of a
// run: empty, or " and  <condition>" for each ticked box. Fixed texts only;
// nothing typed by the user goes into it.
QString filterClause(const Exclusions& ticked);

} // namespace generate
