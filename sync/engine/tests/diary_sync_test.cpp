// Two diaries in two work directories kept in step through a real Radicale
// server over a table of steps, and the server's failures (down, a wrong
// password, a 412 on a stale ETag, a damaged object) that change nothing
// here.
#include "sync/engine/tests/radicale_server.h"
#include "sync/engine/tests/sync_machines.h"

#include "foundation/symbols/graphic_symbols.h"
#include "platform/testing/work_directory.h"
#include "sync/engine/diary_sync.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sys/stat.h>

using namespace kssync;
using namespace kssync::testing;
using platform::testing::WorkDirectory;

namespace {

// Runs the sync between two machine folders and a local server, then compares what both diaries
// and the server hold. The fixture gives each test its own work directory, server and password
// file, and skips the test when the server cannot start. Tests of failures read the diary before
// the run and compare it afterwards, so a partial write would show. The stale ETag test calls
// syncDiary itself with an old listing, because a normal run leaves no gap in which to change the
// server.
constexpr Date kEve{24, 12, 2026};
constexpr Date kDay{25, 12, 2026};
constexpr Date kBusy{15, 1, 2027};

class DiarySync : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fixed zone keeps the times in the events independent of the machine the tests run on.
        setenv("TZ", "UTC", 1);
        m_server = std::make_unique<RadicaleServer>(m_work.path() / "server");
        if (!m_server->available())
            GTEST_SKIP() << "Radicale is not installed or did not start";
        m_password = (m_work.path() / "password").string();
        // The temporary stream closes at the end of this statement, so the password is on disk
        // before the next line limits the file to its owner.
        std::ofstream(m_password) << "secret\n";
        ::chmod(m_password.c_str(), 0600);
    }

    RunResult sync(const Machine& m, std::vector<std::string> extra = {})
    {
        return m.sync(m_server->calendarUrl(), m_password, std::move(extra));
    }

    // The order of these members matters: the directory is built first, since the other paths
    // start from it, and destroyed last, after the server that works inside it.
    WorkDirectory m_work{"kssync-test"};
    std::unique_ptr<RadicaleServer> m_server;
    std::string m_password;
    Machine m_a{m_work.path() / "desktop"};
    Machine m_b{m_work.path() / "laptop"};
};

// The exact text of a few glyph pictures, escapes among them.
std::string glyphText()
{
    std::string s = "Glyphs ";
    // The glyph bytes are appended by count, not as a C string, so a zero byte among them would
    // not cut the text short.
    for (int i : {0, 5, 20, 31}) {
        const foundation::GraphicSymbol& g = foundation::kGraphicSymbols[i];
        s.append(reinterpret_cast<const char*>(g.glyphs), g.glyphCount);
    }
    return s + " end";
}

// `change` edits the diaries or the server, and three syncs follow. `present` and `absent` are
// looked up in the desktop's diary alone, as the diaries have been compared with each other by
// then.
struct Step {
    const char* name;
    std::function<void(Machine& a, Machine& b)> change;
    int conflicts;                             // reported over the runs
    std::vector<std::string> present, absent;  // descriptions afterwards
};

TEST_F(DiarySync, TwoDiariesStayInStepOverTheSteps)
{
    const std::string glyphs = glyphText();
    // The steps build on one another, so their order is fixed: "Church", for example, has to be
    // added and synced before the conflict step can change it on both sides.
    const std::vector<Step> steps = {
        {"first upload",
         [](Machine& a, Machine&) {
             a.add(kEve, diaryLine("Lunch with Bob", "12:00", "13:30"));
             a.add(kEve, diaryLine("Wrap presents"));
             a.add(kDay, diaryLine("Christmas dinner", "18:00"));
         },
         0,
         {"Lunch with Bob", "Wrap presents", "Christmas dinner"},
         {}},
        {"an edit on the desktop",
         [](Machine& a, Machine&) { a.change("Lunch with Bob", "Lunch with Bob and Ann"); },
         0,
         {"Lunch with Bob and Ann"},
         {"Lunch with Bob"}},
        {"an edit on the laptop",
         [](Machine&, Machine& b) { b.change("Wrap presents", "Wrap all presents"); },
         0,
         {"Wrap all presents"},
         {"Wrap presents"}},
        {"a delete on the desktop",
         [](Machine& a, Machine&) { a.remove("Christmas dinner"); },
         0,
         {},
         {"Christmas dinner"}},
        {"a delete on the laptop",
         [](Machine&, Machine& b) { b.remove("Wrap all presents"); },
         0,
         {},
         {"Wrap all presents"}},
        {"a new entry on each side",
         [](Machine& a, Machine& b) {
             a.add(kDay, diaryLine("Church", "10:00", "11:00"));
             b.add(kDay, diaryLine("Call Mum", "16:00"));
         },
         0,
         {"Church", "Call Mum"},
         {}},
        {"a conflict",
         [](Machine& a, Machine& b) {
             // Both edits start from the same synced line. The desktop syncs first and its upload
             // goes through; the laptop then finds a change on both sides, sends St Paul's as a
             // new object and adds St Mary's. The desktop's second run fetches St Paul's, so the
             // three runs report one conflict.
             a.change("Church", "Church at St Mary's");
             b.change("Church", "Church at St Paul's");
         },
         1,
         {"Church at St Mary's", "Church at St Paul's"},
         {}},
        {"an entry with an alarm",
         [](Machine& a, Machine&) { a.add(kDay, diaryLine("Turkey out", "14:00", "", "15", '3')); },
         0,
         {"Turkey out"},
         {}},
        {"an entry with glyphs", [&](Machine&, Machine& b) { b.add(kDay, diaryLine(glyphs)); }, 0, {glyphs}, {}},
        // Its title changed by another calendar program, which keeps the
        // exact text it does not know as it was.
        {"a title changed elsewhere",
         [&](Machine&, Machine&) {
             CalDavClient other(m_server->calendarUrl(), {"alice", "secret"});
             std::vector<CalendarObject> objects;
             ASSERT_EQ(other.listObjects(objects).outcome, DavOutcome::Ok);
             for (const CalendarObject& o : objects) {
                 const std::size_t at = o.data.find("SUMMARY:Glyphs");
                 if (at == std::string::npos)
                     continue;
                 std::string data = o.data;
                 // The replaced part runs up to the line feed but not over it, and so takes in the
                 // carriage return, which the new text has to supply again.
                 data.replace(at, data.find('\n', at) - at, "SUMMARY:Retitled on the phone\r");
                 ASSERT_EQ(other.putObject(o.href, data, o.etag).outcome, DavOutcome::Ok);
             }
         },
         0,
         {"Retitled on the phone"},
         {glyphs}},
        // Moved to another day there: the record leaves its old date.
        {"an entry moved elsewhere",
         [&](Machine&, Machine&) {
             CalDavClient other(m_server->calendarUrl(), {"alice", "secret"});
             std::vector<CalendarObject> objects;
             ASSERT_EQ(other.listObjects(objects).outcome, DavOutcome::Ok);
             for (const CalendarObject& o : objects) {
                 if (o.data.find("SUMMARY:Call Mum") == std::string::npos)
                     continue;
                 std::string data = o.data;
                 const std::size_t at = data.find("DTSTART:20261225T");
                 ASSERT_NE(at, std::string::npos) << data;
                 // 17 is the length of "DTSTART:20261225T", so the time after it stays. With the
                 // new date the entry's key goes from "20261225" to "20261226", which makes the
                 // sync free the record and add the entry again instead of rewriting it in place.
                 data.replace(at, 17, "DTSTART:20261226T");
                 ASSERT_EQ(other.putObject(o.href, data, o.etag).outcome, DavOutcome::Ok);
             }
         },
         0,
         {"Call Mum"},
         {}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change(m_a, m_b);
        // The desktop first, then the laptop, then the desktop again picks
        // up what the laptop sent.
        const RunResult runs[] = {sync(m_a), sync(m_b), sync(m_a)};
        int conflicts = 0;
        for (const RunResult& r : runs) {
            EXPECT_EQ(r.status, 0) << r.err;
            conflicts += r.count("conflict: ");
        }
        // The laptop syncs second and is the one to find a conflict, so its output is shown when
        // the count is wrong.
        EXPECT_EQ(conflicts, step.conflicts) << runs[1].err;
        const auto server = serverEntries(m_server->calendarUrl());
        // With the next check this proves all three equal, so looking at one diary is enough
        // below.
        EXPECT_EQ(m_a.entries(), m_b.entries());
        EXPECT_EQ(m_a.entries(), server);
        for (const std::string& text : step.present)
            EXPECT_TRUE(m_a.holds(text)) << text;
        for (const std::string& text : step.absent)
            EXPECT_FALSE(m_a.holds(text)) << text;
    }
    EXPECT_EQ(m_b.countOn({26, 12, 2026}), 1);
    // The alarm lead and tune went across as they were.
    for (const std::string& e : m_b.entries())
        if (e.find("Turkey out") != std::string::npos) {
            // The 19 characters hold the start time, blanks where no end time was given, the lead
            // 15 and the tune 3.
            EXPECT_EQ(e.substr(9, 19), "14:00         15 3 ");
        }
    // A run with nothing changed changes nothing.
    const auto before = m_a.entries();
    const RunResult quiet = sync(m_a);
    // All four counters have to be zero: a hash or ETag recorded wrongly by an earlier run would
    // show here as a needless transfer.
    EXPECT_NE(quiet.out.find("0 sent, 0 deleted on the server, 0 received, 0 deleted here"), std::string::npos)
        << quiet.out;
    EXPECT_EQ(m_a.entries(), before);
}

// Puts 18 entries on one day of the desktop and one on the laptop, 19 in all for a day that holds
// 18. Each machine ends with a full day and one entry it had to leave on the server.
TEST_F(DiarySync, AFullDayOnOneSideLeavesTheRestOnTheServer)
{
    for (int i = 1; i <= 18; ++i)
        m_a.add(kBusy, diaryLine("Slot " + std::to_string(i)));
    m_b.add(kBusy, diaryLine("Laptop's own"));
    const RunResult first = sync(m_a);
    EXPECT_EQ(first.status, 0) << first.err;
    // The laptop sends its entry and can take 17 of the desktop's 18.
    const RunResult second = sync(m_b);
    // An entry left on the server gives exit status 1, although the run went through to its end.
    EXPECT_EQ(second.status, 1);
    EXPECT_EQ(second.count("left on the server: "), 1) << second.err;
    EXPECT_NE(second.err.find("the day already holds 18 entries"), std::string::npos) << second.err;
    // The desktop's day was full from the start, so the laptop's own entry is the one it leaves.
    const RunResult third = sync(m_a);
    EXPECT_EQ(third.count("left on the server: "), 1) << third.err;
    EXPECT_EQ(m_a.countOn(kBusy), 18);
    EXPECT_EQ(m_b.countOn(kBusy), 18);
    // Nothing is lost: every entry of either diary is on the server, which
    // holds all 19.
    auto both = m_a.entries();
    const auto b = m_b.entries();
    both.insert(both.end(), b.begin(), b.end());
    // Sorting brings equal entries together, which std::unique needs. The two lists hold 36
    // entries, 17 of them shared, so 19 remain.
    std::sort(both.begin(), both.end());
    both.erase(std::unique(both.begin(), both.end()), both.end());
    EXPECT_EQ(both, serverEntries(m_server->calendarUrl()));
    EXPECT_EQ(both.size(), 19u);
}

}  // namespace

namespace {

// The UID comes from the caller, so the text can also replace an object that is already synced and
// still pass for the same event.
std::string damagedObject(const std::string& uid)
{
    // Radicale takes it; libical cannot read the trigger.
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\nBEGIN:VEVENT\r\nUID:" + uid +
           "\r\nDTSTAMP:20261201T000000Z\r\nDTSTART:20261224T090000\r\nSUMMARY:Garbled\r\n"
           "TRIGGER:soon\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
}

// `cause` brings the fault about after a good first sync. Its `password` is the path of the
// password file, not the password itself. `message` is a part of the expected error output.
struct Failure {
    const char* name;
    std::function<void(RadicaleServer&, CalDavClient&, std::string& password)> cause;
    const char* message;
};

// Each case gets its own directory and server, since the first one stops its server for good.
// After the fault both the diary and the state file have to be the same, byte for byte.
TEST_F(DiarySync, AServerFailureChangesNothingHere)
{
    const std::vector<Failure> failures = {
        {"the server is down", [](RadicaleServer& s, CalDavClient&, std::string&) { s.stop(); },
         "the server does not answer"},
        {"a wrong password",
         [](RadicaleServer&, CalDavClient&, std::string& password) { std::ofstream(password) << "not-the-password\n"; },
         "refused the user name or password (401)"},
        {"a damaged object on the server",
         [](RadicaleServer&, CalDavClient& c, std::string&) {
             ASSERT_EQ(c.putObject(c.hrefFor("garbled.ics"), damagedObject("garbled-1"), "").outcome, DavOutcome::Ok);
         },
         "garbled.ics: damaged calendar object (Can't parse"},
        {"a synced entry damaged on the server",
         [](RadicaleServer&, CalDavClient& c, std::string&) {
             std::vector<CalendarObject> objects;
             ASSERT_EQ(c.listObjects(objects).outcome, DavOutcome::Ok);
             for (const CalendarObject& o : objects)
                 if (o.data.find("Breakfast") != std::string::npos) {
                     // Skips the four characters of "UID:"; the value then ends at the first
                     // carriage return or line feed.
                     const std::size_t uid = o.data.find("UID:") + 4;
                     const std::string same = o.data.substr(uid, o.data.find_first_of("\r\n", uid) - uid);
                     ASSERT_EQ(c.putObject(o.href, damagedObject(same), o.etag).outcome, DavOutcome::Ok);
                 }
         },
         ": damaged calendar object (Can't parse"},
    };
    for (const Failure& f : failures) {
        SCOPED_TRACE(f.name);
        WorkDirectory work{"kssync-fail"};
        RadicaleServer server(work.path() / "server");
        ASSERT_TRUE(server.available());
        std::string password = (work.path() / "password").string();
        std::ofstream(password) << "secret\n";
        ::chmod(password.c_str(), 0600);
        Machine a(work.path() / "desktop"), b(work.path() / "laptop");
        a.add(kEve, diaryLine("Breakfast", "08:00"));
        ASSERT_EQ(a.sync(server.calendarUrl(), password).status, 0);
        ASSERT_EQ(b.sync(server.calendarUrl(), password).status, 0);
        // Something the desktop would receive, had the run gone well.
        b.add(kDay, diaryLine("Sent from the laptop"));
        // A damaged object is reported but does not stop the run, so the desktop would still
        // receive the laptop's entry and its diary would change. In those two cases the entry is
        // therefore not sent.
        if (std::string(f.name).find("damaged") == std::string::npos) {
            ASSERT_EQ(b.sync(server.calendarUrl(), password).status, 0);
        }
        // Read after the first sync and before the fault, so that a difference can come only from
        // the run under test.
        const std::string diary = WorkDirectory::read(a.diaryPath());
        const std::string state = WorkDirectory::read(a.folder() / ".KESTREL.$D$.sync");
        CalDavClient client(server.calendarUrl(), {"alice", "secret"});
        f.cause(server, client, password);
        const RunResult r = a.sync(server.calendarUrl(), password);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find(f.message), std::string::npos) << r.err;
        EXPECT_EQ(WorkDirectory::read(a.diaryPath()), diary);
        // This holds for the damaged synced entry too: its state item is passed over with the old
        // ETag still in it.
        EXPECT_EQ(WorkDirectory::read(a.folder() / ".KESTREL.$D$.sync"), state);
    }
}

// Another client changes the entry between this run's listing and its
// upload: the If-Match of the upload fails, the run stops and the diary is
// left as it was.
TEST_F(DiarySync, AStaleEtagStopsTheRunBeforeTheDiaryChanges)
{
    m_a.add(kEve, diaryLine("Dentist", "09:00"));
    m_a.add(kDay, diaryLine("Walk"));
    ASSERT_EQ(sync(m_a).status, 0);
    ASSERT_EQ(sync(m_b).status, 0);
    CalDavClient client(m_server->calendarUrl(), {"alice", "secret"});
    std::vector<CalendarObject> listed;
    ASSERT_EQ(client.listObjects(listed).outcome, DavOutcome::Ok);
    // This listing is older than the laptop's changes below, so its ETags still agree with the
    // desktop's state.
    const std::vector<ServerItem> before = classifyObjects(listed, exchange::LineForm{});

    m_b.change("Dentist", "Dentist at ten");
    m_b.remove("Walk");
    ASSERT_EQ(sync(m_b).status, 0);
    // By the old listing only the desktop has changed this entry, so the sync decides on an upload
    // with the old ETag. The server already has the laptop's version and answers 412.
    m_a.change("Dentist", "Dentist moved");
    const std::string diary = WorkDirectory::read(m_a.diaryPath());

    // syncDiary takes a plain file name, so the test has to work from inside the desktop's folder.
    InFolder in(m_a.folder());
    StateFile file;
    SyncState state;
    std::string error;
    ASSERT_TRUE(file.open(organiser::kDefaultDiaryFile, state, error)) << error;
    SyncReport report;
    syncDiary({organiser::kDefaultDiaryFile, exchange::LineForm{}}, client, before, state, report);
    EXPECT_TRUE(report.stopped);
    // Stops the test here if the list is empty, as back() on an empty vector is undefined.
    ASSERT_FALSE(report.errors.empty());
    EXPECT_NE(report.errors.back().find("\"Dentist moved\": changed on the server since it was read (412)"),
              std::string::npos)
        << report.errors.back();
    EXPECT_EQ(WorkDirectory::read(organiser::kDefaultDiaryFile), diary);
    // The laptop's deletion is not in the old listing, and the run ended before the diary write,
    // so the entry is still here.
    EXPECT_TRUE(m_a.holds("Walk"));
}

}  // namespace

namespace {

// kestrel keeps the desktop's diary open on a day while kssync brings the
// laptop's entry for that day: the next reload shows it, and a save then
// keeps both.
TEST_F(DiarySync, AKestrelRunningDuringASyncLosesNothing)
{
    m_a.add(kEve, diaryLine("Desktop's entry", "09:00"));
    ASSERT_EQ(sync(m_a).status, 0);
    ASSERT_EQ(sync(m_b).status, 0);

    InFolder in(m_a.folder());
    QuietDiary shown;
    // A store in the test itself plays the open program. It has its index and the day loaded
    // before the sync below adds a record to the same file.
    organiser::DiaryStore kestrel(shown);
    kestrel.buildIndex();
    kestrel.loadDay(kEve.day, kEve.month, kEve.year);
    ASSERT_EQ(kestrel.page().loadedCount, 1);

    m_b.add(kEve, diaryLine("Laptop's entry", "11:00"));
    // The laptop has to send its entry before the desktop can receive it.
    ASSERT_EQ(sync(m_b).status, 0);
    ASSERT_EQ(sync(m_a).status, 0);

    kestrel.loadDay(kEve.day, kEve.month, kEve.year);
    ASSERT_EQ(kestrel.page().loadedCount, 2);
    organiser::DiaryPage& page = kestrel.page();
    page.lines[2] = diaryLine("Typed in kestrel", "15:00");
    page.markModified(2);
    ASSERT_TRUE(kestrel.saveDay());
    EXPECT_TRUE(shown.shown.empty());

    // This order carries the typed entry to the server first and then to the laptop.
    ASSERT_EQ(sync(m_a).status, 0);
    ASSERT_EQ(sync(m_b).status, 0);
    for (const char* text : {"Desktop's entry", "Laptop's entry", "Typed in kestrel"}) {
        EXPECT_TRUE(m_a.holds(text)) << text;
        EXPECT_TRUE(m_b.holds(text)) << text;
    }
    EXPECT_EQ(m_b.entries(), serverEntries(m_server->calendarUrl()));
}

}  // namespace

namespace {

// The desktop uploads "Carols" first. The laptop finds the same line on the same date without a
// state item and links its own copy to that object, so it sends only its second entry. Both days
// end with two entries; without the link the laptop would hold "Carols" twice.
TEST_F(DiarySync, TheSameEntryOnBothSidesBeforeTheFirstSyncIsKeptOnce)
{
    m_a.add(kEve, diaryLine("Carols", "19:00"));
    m_b.add(kEve, diaryLine("Carols", "19:00"));
    m_b.add(kEve, diaryLine("Only on the laptop"));
    ASSERT_EQ(sync(m_a).status, 0);
    ASSERT_EQ(sync(m_b).status, 0);
    ASSERT_EQ(sync(m_a).status, 0);
    EXPECT_EQ(m_a.countOn(kEve), 2);
    EXPECT_EQ(m_a.entries(), m_b.entries());
    EXPECT_EQ(m_a.entries(), serverEntries(m_server->calendarUrl()));
}

// Events the diary cannot hold stay on the server, each reported, and the
// diary is left as it was.
TEST_F(DiarySync, WhatTheDiaryCannotHoldIsLeftOnTheServer)
{
    // One event repeats, one lies after the last year the diary covers and one before the first,
    // so both ends of the range are tried.
    const char* events[] = {
        "UID:weekly\r\nDTSTART:20261201T090000\r\nRRULE:FREQ=WEEKLY;COUNT=5\r\nSUMMARY:Weekly meeting\r\n",
        "UID:far\r\nDTSTART;VALUE=DATE:21000101\r\nSUMMARY:Next century\r\n",
        "UID:early\r\nDTSTART;VALUE=DATE:19850101\r\nSUMMARY:Before the diary\r\n",
    };
    CalDavClient other(m_server->calendarUrl(), {"alice", "secret"});
    int n = 0;
    for (const char* e : events) {
        const std::string data = std::string("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//other//EN\r\nBEGIN:VEVENT\r\n"
                                             "DTSTAMP:20261201T000000Z\r\n") +
                                 e + "END:VEVENT\r\nEND:VCALENDAR\r\n";
        // The counter gives every event its own object name, and the empty ETag marks it as a new
        // object.
        ASSERT_EQ(other.putObject(other.hrefFor("other-" + std::to_string(++n) + ".ics"), data, "").outcome,
                  DavOutcome::Ok);
    }
    m_a.add(kEve, diaryLine("Kept here"));
    const RunResult r = sync(m_a);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.count("left on the server: "), 3) << r.err;
    EXPECT_NE(r.err.find("a repeating event"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("outside 1989-2088"), std::string::npos) << r.err;
    // One entry means that none of the three events reached the diary.
    EXPECT_EQ(m_a.entries().size(), 1u);
    // Still there, still reported next time.
    EXPECT_EQ(sync(m_a).count("left on the server: "), 3);
}

}  // namespace

namespace {

// https is checked as browsers check it: a server whose certificate this
// machine does not trust gets neither the password nor the diary.
TEST_F(DiarySync, AnUntrustedCertificateIsRefused)
{
    const std::filesystem::path tls = m_work.path() / "tls";
    std::filesystem::create_directories(tls);
    const std::string cert = (tls / "cert.pem").string(), key = (tls / "key.pem").string();
    // The certificate is signed by itself but carries the server's own address as its name, so
    // what fails is the trust in it.
    const std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1 -keyout '" + key +
                             "' -out '" + cert + "' >/dev/null 2>&1";
    if (std::system(make.c_str()) != 0)
        GTEST_SKIP() << "openssl cannot make a certificate";
    RadicaleServer secure(m_work.path() / "secure", cert, key);
    ASSERT_TRUE(secure.available());
    m_a.add(kEve, diaryLine("Private"));
    const std::string diary = WorkDirectory::read(m_a.diaryPath());
    const RunResult r = m_a.sync(secure.calendarUrl(), m_password);
    EXPECT_EQ(r.status, 1);
    // The connection fails during the handshake, before a request with the password or an entry
    // could be sent.
    EXPECT_NE(r.err.find("the server does not answer (SSL handshake failed"), std::string::npos) << r.err;
    EXPECT_EQ(WorkDirectory::read(m_a.diaryPath()), diary);
}

}  // namespace
