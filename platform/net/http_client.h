// Synchronous HTTP and WebDAV requests for the command-line programs: one
// request (any method, so PROPFIND and REPORT too) with its headers, body,
// basic authentication and a timeout, answered by the status, the response
// headers and body, or the text of what went wrong on the way. Redirects
// are not followed, so credentials never travel to a host not asked for.
#pragma once

#include <map>
#include <string>

namespace platform {

struct HttpRequest {
    std::string method = "GET";
    std::string url;
    std::map<std::string, std::string> headers;  // sent as given
    std::string body;
    std::string user;  // basic authentication when not empty
    std::string password;
    int timeoutMs = 20000;
};

struct HttpResponse {
    int status = 0;                              // 0 when no answer came (refused, timed out, TLS failure)
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;
    std::string error;  // why no answer came; empty when one did
    std::string header(const std::string& lowerName) const
    {
        const auto it = headers.find(lowerName);
        return it == headers.end() ? std::string() : it->second;
    }
};

HttpResponse sendHttpRequest(const HttpRequest& request);

}  // namespace platform
