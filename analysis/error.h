#pragma once

#include "text/messageerror.h"

namespace analysis {

// Input that cannot be a birth time (a day that does not exist, a year out
// of range, an unreadable longitude). The message is meant for the user.
class InputError : public text::MessageError {
public:
    using MessageError::MessageError;
};

// The calendar library could not be loaded or failed inside. The message
// is meant for the user.
class CalendarError : public text::MessageError {
public:
    using MessageError::MessageError;
};

// A failure of the analysis that the user can act on: data the data file
// lacks. The message is in Chinese and names the file.
class Error : public text::MessageError {
public:
    using MessageError::MessageError;
};

} // namespace analysis
