#pragma once

#include "hosts.h"

#include <QString>

// The banner pane under the name grid shows a page of our site. A page that
// does not carry our marker word (the site moved, the network is down, a
// proxy answered instead) is replaced by a few lines of our own.
namespace web {

// Eight ASCII letters that every banner page of our site carries somewhere
// in its body: in text, in an attribute or in a comment.
QString markerWord();
// Case-sensitive, anywhere in the markup.
bool hasMarker(const QString& bodyMarkup);

// What replaces a banner page without the marker: a hidden input carrying
// the marker (so that the replaced page passes the next check), our name,
// the address of our site as a link when one is set, and our products.
QString fallbackHtml(const Hosts& hosts);

} // namespace web
