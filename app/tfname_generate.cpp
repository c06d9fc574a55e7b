// Handlers of name generation: the two runs, the stop button, and the
// restore of the last surname at show.
#include "tfname.h"

namespace app {

void TFName::suiButton1Click() {}

void TFName::suiButton4Click() {}

void TFName::suiButton3Click() { StopRequested = true; }

void TFName::LoadLastSurname() {}

} // namespace app
