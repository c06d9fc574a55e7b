#pragma once

#include "hosts.h"

#include <QString>
#include <functional>

// The banner pane under the name grid shows a page of our site. A page that
// does not carry our marker word (the site moved, the network is down, a
// proxy answered instead) is replaced by a few lines of our own.
namespace web {

class BrowserPane;

// Eight ASCII letters that every banner page of our site carries somewhere
// in its body: in text, in an attribute or in a comment.
QString markerWord();
// Case-sensitive, anywhere in the markup.
bool hasMarker(const QString& bodyMarkup);

// What replaces a banner page without the marker: a hidden input carrying
// the marker (so that the replaced page passes the next check), our name,
// the address of our site as a link when one is set, and our products.
QString fallbackHtml(const Hosts& hosts);

// The banner check, for a document the pane has finished loading: nothing
// while the pane is still loading (a page with frames finishes more than
// once); otherwise the scroll bars go off and a body without the marker
// gets the fallback. Reading the body is asynchronous: the result arrives
// later, and is dropped when the pane has moved on to another page by then.
// A document without a body is reported through onError.
void checkBanner(BrowserPane& pane, const QString& fallback, const std::function<void(const QString&)>& onError);

} // namespace web
