// WebDAV multi-status answers (RFC 4918) read into plain values: for each
// response its href and, per property found with status 200, the
// property's text (for calendar-data the whole calendar object).
// Properties are named "namespace local-name", e.g. "DAV: getetag".
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct DavResponse {
    std::string href;  // as the server wrote it (percent-encoded path)
    int status = 0;    // of the response itself when it has one, else 200
    std::map<std::string, std::string> properties;
    std::vector<std::string> elements;  // child elements of found properties ("ns name"), e.g. resource types
};

// Nothing when the body is not a well-formed multi-status document.
std::optional<std::vector<DavResponse>> parseMultistatus(const std::string& body);

// The path of an href or URL with its percent-escapes decoded, for
// comparing hrefs written in different forms.
std::string davPath(const std::string& hrefOrUrl);

}  // namespace platform
