// Handlers of the dictionary import tools on the page "测试".
#include "tfname.h"

namespace app {

void TFName::Button2Click() {}
void TFName::Button3Click() {}
void TFName::Button4Click() {}
void TFName::Button5Click() {}
void TFName::Button6Click() {}

} // namespace app
