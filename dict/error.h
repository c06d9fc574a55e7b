#pragma once

#include "text/messageerror.h"

namespace dict {

// Every failure of the dictionary builder. The message names the file (and
// line, where there is one) and says what is wrong with it.
class Error : public text::MessageError {
public:
    using MessageError::MessageError;
};

} // namespace dict
