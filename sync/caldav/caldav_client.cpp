// CalDAV requests over the layer's HTTP client.
#include "sync/caldav/caldav_client.h"

#include "platform/net/http_client.h"
#include "platform/net/webdav.h"

#include <optional>

namespace kssync {

namespace {

constexpr const char* kCalendarQuery = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                       "<C:calendar-query xmlns:D=\"DAV:\" xmlns:C=\"urn:ietf:params:xml:ns:caldav\">\n"
                                       " <D:prop><D:getetag/><C:calendar-data/></D:prop>\n"
                                       " <C:filter><C:comp-filter name=\"VCALENDAR\"/></C:filter>\n"
                                       "</C:calendar-query>\n";

constexpr const char* kEtagQuery = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                   "<D:propfind xmlns:D=\"DAV:\"><D:prop><D:getetag/></D:prop></D:propfind>\n";

DavResult outcomeOf(const platform::HttpResponse& r, const std::string& what)
{
    DavResult out;
    if (r.status == 0) {
        out.outcome = DavOutcome::NoAnswer;
        out.message = "the server does not answer (" + r.error + ")";
        return out;
    }
    if (r.status >= 200 && r.status < 300) {
        out.outcome = DavOutcome::Ok;
        out.etag = r.header("etag");
        return out;
    }
    const std::string code = std::to_string(r.status);
    switch (r.status) {
    case 401:
    case 403:
        out.outcome = DavOutcome::Unauthorized;
        out.message = "the server refused the user name or password (" + code + ")";
        break;
    case 404:
        out.outcome = DavOutcome::NotFound;
        out.message = what + ": not found on the server (404)";
        break;
    case 412:
        out.outcome = DavOutcome::PreconditionFailed;
        out.message = what + ": changed on the server since it was read (412); run kssync again";
        break;
    default:
        out.outcome = DavOutcome::Failed;
        out.message = what + ": the server answered " + code;
        // Redirects are not followed (the password would go along): the
        // user is told where to.
        if (r.status >= 300 && r.status < 400 && !r.header("location").empty())
            out.message += "; it is at " + r.header("location") + ", give that URL";
        break;
    }
    return out;
}

}  // namespace

CalDavClient::CalDavClient(std::string collectionUrl, Credentials credentials, int timeoutMs)
    : m_url(std::move(collectionUrl)), m_credentials(std::move(credentials)), m_timeoutMs(timeoutMs)
{
    if (m_url.empty() || m_url.back() != '/')
        m_url += '/';
    const std::size_t scheme = m_url.find("://");
    const std::size_t slash = scheme == std::string::npos ? std::string::npos : m_url.find('/', scheme + 3);
    m_origin = slash == std::string::npos ? m_url : m_url.substr(0, slash);
    m_path = slash == std::string::npos ? "/" : m_url.substr(slash);
}

std::string CalDavClient::hrefFor(const std::string& name) const { return m_path + name; }

std::string CalDavClient::urlOf(const std::string& href) const
{
    if (href.find("://") != std::string::npos)
        return href;
    return m_origin + (href.empty() || href[0] != '/' ? m_path : "") + href;
}

DavResult CalDavClient::listObjects(std::vector<CalendarObject>& objects)
{
    platform::HttpRequest req;
    req.method = "REPORT";
    req.url = m_url;
    req.headers = {{"Depth", "1"}, {"Content-Type", "application/xml; charset=utf-8"}};
    req.body = kCalendarQuery;
    req.user = m_credentials.user;
    req.password = m_credentials.password;
    req.timeoutMs = m_timeoutMs;
    const platform::HttpResponse r = platform::sendHttpRequest(req);
    DavResult out = outcomeOf(r, "the calendar");
    if (out.outcome != DavOutcome::Ok)
        return out;
    const auto parsed = platform::parseMultistatus(r.body);
    if (!parsed) {
        out.outcome = DavOutcome::Failed;
        out.message = "the calendar: the server's answer is not a WebDAV multi-status";
        return out;
    }
    const std::string self = platform::davPath(m_url);
    for (const platform::DavResponse& d : *parsed) {
        if (d.status != 200 || platform::davPath(d.href) == self)
            continue;
        const auto data = d.properties.find("urn:ietf:params:xml:ns:caldav calendar-data");
        if (data == d.properties.end())
            continue;
        const auto etag = d.properties.find("DAV: getetag");
        objects.push_back({d.href, etag == d.properties.end() ? std::string() : etag->second, data->second});
    }
    return out;
}

DavResult CalDavClient::putObject(const std::string& href, const std::string& data, const std::string& ifMatch)
{
    platform::HttpRequest req;
    req.method = "PUT";
    req.url = urlOf(href);
    req.headers = {{"Content-Type", "text/calendar; charset=utf-8"}};
    if (ifMatch.empty())
        req.headers["If-None-Match"] = "*";
    else
        req.headers["If-Match"] = ifMatch;
    req.body = data;
    req.user = m_credentials.user;
    req.password = m_credentials.password;
    req.timeoutMs = m_timeoutMs;
    DavResult out = outcomeOf(platform::sendHttpRequest(req), href);
    if (out.outcome == DavOutcome::Ok && out.etag.empty()) {
        const DavResult etag = fetchEtag(href);
        if (etag.outcome == DavOutcome::Ok)
            out.etag = etag.etag;
    }
    return out;
}

DavResult CalDavClient::deleteObject(const std::string& href, const std::string& ifMatch)
{
    platform::HttpRequest req;
    req.method = "DELETE";
    req.url = urlOf(href);
    if (!ifMatch.empty())
        req.headers["If-Match"] = ifMatch;
    req.user = m_credentials.user;
    req.password = m_credentials.password;
    req.timeoutMs = m_timeoutMs;
    return outcomeOf(platform::sendHttpRequest(req), href);
}

DavResult CalDavClient::fetchEtag(const std::string& href)
{
    platform::HttpRequest req;
    req.method = "PROPFIND";
    req.url = urlOf(href);
    req.headers = {{"Depth", "0"}, {"Content-Type", "application/xml; charset=utf-8"}};
    req.body = kEtagQuery;
    req.user = m_credentials.user;
    req.password = m_credentials.password;
    req.timeoutMs = m_timeoutMs;
    const platform::HttpResponse r = platform::sendHttpRequest(req);
    DavResult out = outcomeOf(r, href);
    if (out.outcome != DavOutcome::Ok)
        return out;
    const auto parsed = platform::parseMultistatus(r.body);
    out.etag.clear();
    if (parsed)
        for (const platform::DavResponse& d : *parsed) {
            const auto e = d.properties.find("DAV: getetag");
            if (e != d.properties.end())
                out.etag = e->second;
        }
    return out;
}

}  // namespace kssync
