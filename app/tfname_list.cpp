// Handlers of the name list: search, sort, the marked-only filter, details,
// marking and the selected-names file, stepping.
#include "tfname.h"

namespace app {

void TFName::loadSelectedNames() {}

void TFName::suiButton2Click() {}
void TFName::N1Click() {}
void TFName::N2Click() {}
void TFName::N3Click() {}
void TFName::N4Click() {}
void TFName::N5Click() {}
void TFName::N6Click() {}
void TFName::CheckBox1Click() {}
void TFName::suiDBGrid1CellClick(int) {}
void TFName::suiDBGrid1DblClick() {}
void TFName::suiButton7Click() {}
void TFName::suiButton9Click() {}
void TFName::suiButton10Click() {}

} // namespace app
