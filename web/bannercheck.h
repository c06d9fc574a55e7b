#pragma once

#include <QString>
#include <functional>

namespace web {

class BrowserPane;

// The banner check, for a document the pane has finished loading: nothing
// while the pane is still loading (a page with frames finishes more than
// once); otherwise the scroll bars go off and a body without the marker
// gets the fallback. Reading the body is asynchronous: the result arrives
// later, and is dropped when the pane has moved on to another page by then.
// A document without a body is reported through onError.
void checkBanner(BrowserPane& pane, const QString& fallback, const std::function<void(const QString&)>& onError);

} // namespace web
