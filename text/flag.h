#pragma once

#include <QVariant>

namespace text {

// The program's one rule for a yes/no value as the data file stores it (the
// mark of a name, Flag): a number is true when it is not zero; a text is
// true when it reads "true" in any case or a number other than zero, blanks
// around it allowed. Null, empty and anything else are false.
bool isTrue(const QVariant& value);

} // namespace text
