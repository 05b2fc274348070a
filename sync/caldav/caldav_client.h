// One calendar collection of a CalDAV server (RFC 4791): its objects with
// their ETags and data (one REPORT calendar-query), and conditional PUT
// and DELETE of single objects. Every upload names the ETag it replaces
// (If-Match) or asks for a new name (If-None-Match: *), so nothing on the
// server is overwritten blindly.
#pragma once

#include <string>
#include <vector>

namespace kssync {

struct Credentials {
    std::string user;
    std::string password;
};

struct CalendarObject {
    std::string href;  // path on the server, as the server writes it
    std::string etag;
    std::string data;  // the iCalendar text
};

enum class DavOutcome {
    Ok,
    NoAnswer,            // server down, refused, timed out, TLS
    Unauthorized,        // 401 or 403
    PreconditionFailed,  // 412: the object changed (or appeared) on the server
    NotFound,            // 404
    Failed,              // another status or an unreadable answer
};

struct DavResult {
    DavOutcome outcome = DavOutcome::Failed;
    std::string message;  // for the user
    std::string etag;     // of a PUT, when the server sent it
};

class CalDavClient {
public:
    CalDavClient(std::string collectionUrl, Credentials credentials, int timeoutMs = 20000);

    // Every calendar object of the collection.
    DavResult listObjects(std::vector<CalendarObject>& objects);
    // `ifMatch` empty: a new object (If-None-Match: *).
    DavResult putObject(const std::string& href, const std::string& data, const std::string& ifMatch);
    DavResult deleteObject(const std::string& href, const std::string& ifMatch);
    // The ETag of one object (when a PUT answered without it).
    DavResult fetchEtag(const std::string& href);

    // The path of a new object named `name` in the collection.
    std::string hrefFor(const std::string& name) const;

private:
    std::string urlOf(const std::string& href) const;

    std::string m_url;     // ends in "/"
    std::string m_origin;  // scheme://host[:port]
    std::string m_path;    // collection path, ends in "/"
    Credentials m_credentials;
    int m_timeoutMs;
};

}  // namespace kssync
