#pragma once

#include <QString>

namespace generate {

// The condition of the box "去生僻": only the 3,500 characters of level one
// of the 2013 table remain, the ones every pupil learns to read and write.
// Appended to every selection of dictionary characters of a run, after the
// clause of the other boxes, in the same form: " and  <condition>", or
// empty when the box is not ticked. A row without a level is dropped, like
// a null value under the other boxes.
QString rareFilterClause(bool ticked);

} // namespace generate
