// Handlers of the web look-ups: the browser panes and the outside pages.
#include "tfname.h"

namespace app {

void TFName::makeSoPaneSilent() {}
void TFName::navigateBannerPane() {}
void TFName::navigateSearchPanes() {}
void TFName::navigateSoPane() {}
void TFName::pointSearchPanesAt(const QString&, const QString&) {}
void TFName::WebBrowser1DocumentComplete() {}
void TFName::N7Click() {}
void TFName::cn1Click() {}
void TFName::suiButton5Click() {}
void TFName::suiButton6Click() {}
void TFName::suiButton8Click() {}

} // namespace app
