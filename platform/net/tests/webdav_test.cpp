// The network services without a network: multi-status answers as servers
// write them, and the secret service when there is none to ask.
#include "platform/net/http_client.h"
#include "platform/net/secret_lookup.h"
#include "platform/net/webdav.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace platform;

namespace {

TEST(Multistatus, PropertiesOfEachResponseWhateverThePrefixes)
{
    // Two prefixes for DAV:, a property not found, a response of its own
    // status, and character data split by an entity.
    const std::string body =
        "<?xml version=\"1.0\"?>\n"
        "<d:multistatus xmlns:d=\"DAV:\" xmlns:cal=\"urn:ietf:params:xml:ns:caldav\">"
        "<d:response><d:href>/alice/diary/a%20b.ics</d:href>"
        "<d:propstat><d:prop><d:getetag>\"e1\"</d:getetag>"
        "<cal:calendar-data>BEGIN:VCALENDAR&#13;\nEND:VCALENDAR</cal:calendar-data></d:prop>"
        "<d:status>HTTP/1.1 200 OK</d:status></d:propstat>"
        "<d:propstat><d:prop><d:displayname/></d:prop><d:status>HTTP/1.1 404 Not Found</d:status></d:propstat>"
        "</d:response>"
        "<D:response xmlns:D=\"DAV:\"><D:href>/alice/diary/gone.ics</D:href>"
        "<D:status>HTTP/1.1 404 Not Found</D:status></D:response>"
        "<d:response><d:href>/alice/diary/</d:href><d:propstat><d:prop><d:resourcetype><d:collection/>"
        "<cal:calendar/></d:resourcetype></d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response>"
        "</d:multistatus>";
    const auto parsed = parseMultistatus(body);
    ASSERT_TRUE(parsed);
    // Responses keep document order, which the indices below rely on.
    ASSERT_EQ(parsed->size(), 3u);
    const DavResponse& a = (*parsed)[0];
    EXPECT_EQ(a.href, "/alice/diary/a%20b.ics");
    // This response has no status of its own, so it gets the parser's 200; the 404 inside its
    // second propstat does not touch it.
    EXPECT_EQ(a.status, 200);
    EXPECT_EQ(a.properties.at("DAV: getetag"), "\"e1\"");
    // XML turns a literal carriage return into a line feed, so the body carries it as &#13;. The
    // reference and the newline after it must come out together as \r\n.
    EXPECT_EQ(a.properties.at("urn:ietf:params:xml:ns:caldav calendar-data"), "BEGIN:VCALENDAR\r\nEND:VCALENDAR");
    // The property was read, but its propstat says 404, so it is dropped rather than stored as
    // empty text.
    EXPECT_EQ(a.properties.count("DAV: displayname"), 0u);
    EXPECT_EQ((*parsed)[1].status, 404);
    // Both children of resourcetype are kept in document order, each under the name of its
    // property.
    EXPECT_EQ((*parsed)[2].elements,
              (std::vector<std::string>{"DAV: resourcetype/DAV: collection",
                                        "DAV: resourcetype/urn:ietf:params:xml:ns:caldav calendar"}));
    // Scheme, host and port drop out and %20 becomes a blank, so both sides reduce to
    // "/alice/diary/a b.ics".
    EXPECT_EQ(davPath("http://h:1/alice/diary/a%20b.ics"), davPath("/alice/diary/a b.ics"));
}

TEST(Multistatus, AnythingElseIsRefused)
{
    // In turn: no root element, a foreign root, a document cut off inside a response, and a root
    // with the right local name but no DAV: namespace.
    for (const char* body : {"", "<html><body>Login</body></html>", "<d:multistatus xmlns:d=\"DAV:\"><d:response>",
                             "<multistatus><response/></multistatus>"})
        EXPECT_FALSE(parseMultistatus(body)) << body;
}

TEST(HttpClient, AnAddressOtherThanHttpIsRefusedBeforeAnyRequest)
{
    // The first two parse as URLs and fail on their scheme; the last has no scheme at all, so it
    // is refused however strictly it is parsed.
    for (const char* url : {"ftp://example.org/", "file:///etc/passwd", "not a url"}) {
        HttpRequest req;
        req.url = url;
        const HttpResponse r = sendHttpRequest(req);
        EXPECT_EQ(r.status, 0);
        EXPECT_NE(r.error.find("not an http or https address"), std::string::npos) << url;
    }
}

TEST(SecretLookup, NothingWithoutASessionBus)
{
    // Both variables have to be out of the way, since the look-up falls back to a socket under the
    // runtime folder when no address is set. The changes last for the rest of the test process.
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    setenv("XDG_RUNTIME_DIR", "/nonexistent-kestrel-runtime", 1);
    EXPECT_FALSE(lookUpSecret({{"service", "kssync"}, {"user", "alice"}}));
    // A bus address nobody listens on gives nothing as well.
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent-kestrel-bus", 1);
    // A non-empty address passes the bus check, so this call does reach libsecret; the shorter
    // limit keeps the test from waiting the default 5000 ms.
    EXPECT_FALSE(lookUpSecret({{"service", "kssync"}, {"user", "alice"}}, 2000));
}

}  // namespace
