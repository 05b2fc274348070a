// Two to-do lists kept in step through a real Radicale server beside their
// diaries: the steps of the diary's table for tasks (their priority codes,
// target dates, completion and glyphs carried exactly), a conflict kept
// twice, and a full list that leaves the rest on the server.
#include "sync/engine/tests/radicale_server.h"
#include "sync/engine/tests/sync_machines.h"

#include "foundation/symbols/graphic_symbols.h"
#include "organiser/todolist/todo_list.h"
#include "platform/testing/work_directory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sys/stat.h>

using namespace kssync;
using namespace kssync::testing;
using platform::testing::WorkDirectory;

namespace {

namespace pos = organiser::todo_pos;

// Puts the to-do lists of two machines through edits and kssync runs against one server, then
// compares them. The helpers load the whole KESTREL.$T$ from a machine's folder, change records in
// memory and save the whole list back, so the file is all that carries state from one call to the
// next. In the first test the steps build on one another: each starts from the lists the previous
// one left, so their order matters. The second test begins with a full list and checks what is
// reported when one task too many exists.
organiser::ToDoList load(const Machine& m)
{
    organiser::ToDoList list;
    // Places the load does not fill must count as empty, as before a machine's first task, when
    // there is no file yet. The result of the load is not looked at.
    organiser::clearToDoList(list);
    InFolder in(m.folder());
    organiser::loadToDoFile("KESTREL.$T$", list);
    return list;
}

void save(const Machine& m, const organiser::ToDoList& list)
{
    InFolder in(m.folder());
    ASSERT_EQ(organiser::saveToDoFile("KESTREL.$T$", list), organiser::ToDoFileStatus::Ok);
}

// Drops the padding so that callers can compare whole texts. A blank field becomes "", which no
// named task equals.
std::string description(const organiser::ToDoRecord& r)
{
    std::string d(r.description());
    return d.erase(d.find_last_not_of(' ') + 1);
}

// A task in the first free place: priority, target date (or none), text.
void addTask(const Machine& m, std::string_view priority, const organiser::ToDoDate* due, std::string_view text,
             bool completed = false)
{
    organiser::ToDoList list = load(m);
    for (organiser::ToDoRecord& r : list) {
        if (!r.isEmpty())
            continue;
        // At most two bytes are taken, spaces included: " 3" keeps its digit in the second column,
        // and "AB" goes in as it stands.
        std::memcpy(r.bytes + pos::kPriority, priority.data(), std::min<std::size_t>(priority.size(), 2));
        if (due) {
            const std::string d = organiser::formatToDoDate(*due, foundation::readNationalFormats());
            std::memcpy(r.bytes + pos::kDate, d.data(), pos::kDateLength);
        }
        // The length is not checked against the field, so `text` must fit in kDescriptionLength.
        // The rest of the field keeps what the empty record held.
        std::memcpy(r.bytes + pos::kDescription, text.data(), text.size());
        if (completed)
            r.bytes[pos::kCompletion] = 'C';
        save(m, list);
        return;
    }
    FAIL() << "the list is full";
}

void editTask(const Machine& m, std::string_view text, std::string_view replacement)
{
    organiser::ToDoList list = load(m);
    // The whole description must match, unlike Machine::change, which takes a prefix.
    for (organiser::ToDoRecord& r : list)
        if (description(r) == text) {
            // Without blanking, the tail of a longer text would survive: "Tax return online" over
            // "File the tax return early" would read "Tax return onlinern early".
            std::memset(r.bytes + pos::kDescription, ' ', pos::kDescriptionLength);
            std::memcpy(r.bytes + pos::kDescription, replacement.data(), replacement.size());
            save(m, list);
            return;
        }
    FAIL() << "no task " << text;
}

void removeTask(const Machine& m, std::string_view text)
{
    organiser::ToDoList list = load(m);
    for (organiser::ToDoRecord& r : list)
        if (description(r) == text) {
            // Empties the place without moving later tasks up; addTask can fill it again.
            r.blank();
            save(m, list);
            return;
        }
    FAIL() << "no task " << text;
}

// The tasks of a list, each its 191 bytes, sorted (their places may differ).
std::vector<std::string> tasks(const Machine& m)
{
    std::vector<std::string> out;
    // Bytes from kEdited on are left out, so the lists count as equal even where those differ.
    for (const organiser::ToDoRecord& r : load(m))
        if (!r.isEmpty())
            out.emplace_back(r.bytes, pos::kEdited);
    std::sort(out.begin(), out.end());
    return out;
}

// `text` must not be empty, since an unused place trims to "" and would match.
bool holds(const Machine& m, std::string_view text)
{
    for (const organiser::ToDoRecord& r : load(m))
        if (description(r) == text)
            return true;
    return false;
}

class ToDoSync : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before the server is spawned, because the child gets a copy of the environment at
        // that moment; server and runs then share one time zone.
        setenv("TZ", "UTC", 1);
        m_server = std::make_unique<RadicaleServer>(m_work.path() / "server");
        // Skipping in SetUp also keeps the test body from running, so no test meets a server that
        // is not up.
        if (!m_server->available())
            GTEST_SKIP() << "Radicale is not installed or did not start";
        m_password = (m_work.path() / "password").string();
        // The temporary stream closes at the end of the statement, so the password is written out
        // before the mode changes and before a run reads it.
        std::ofstream(m_password) << "secret\n";
        ::chmod(m_password.c_str(), 0600);
    }
    RunResult sync(const Machine& m) { return m.sync(m_server->calendarUrl(), m_password); }

    // Must stay the first member: m_a and m_b build their paths from it, and destruction in
    // reverse order stops the server before m_work goes.
    WorkDirectory m_work{"kssync-todo"};
    std::unique_ptr<RadicaleServer> m_server;
    std::string m_password;
    Machine m_a{m_work.path() / "desktop"};
    Machine m_b{m_work.path() / "laptop"};
};

// `conflicts` is the total over the three runs of a step. `present` and `absent` are looked up on
// b alone, which is enough because the two lists must also be equal.
struct Step {
    const char* name;
    std::function<void(Machine& a, Machine& b)> change;
    int conflicts;
    std::vector<std::string> present, absent;
};

TEST_F(ToDoSync, TwoListsStayInStepOverTheSteps)
{
    static const organiser::ToDoDate due{2027, 3, 14};
    std::string glyphs = "Glyphs ";
    for (int i : {1, 7, 30}) {
        const foundation::GraphicSymbol& g = foundation::kGraphicSymbols[i];
        // The glyph bytes are appended by count, so no terminator is relied on.
        glyphs.append(reinterpret_cast<const char*>(g.glyphs), g.glyphCount);
    }
    const std::vector<Step> steps = {
        {"first upload",
         [&](Machine& a, Machine&) {
             addTask(a, "1 ", &due, "File the tax return");
             addTask(a, "AB", nullptr, "Odd priority code");
             addTask(a, " 3", nullptr, "Done already", true);
             addTask(a, "  ", nullptr, glyphs);
         },
         0,
         {"File the tax return", "Odd priority code", "Done already", glyphs},
         {}},
        {"an edit on each side",
         [](Machine& a, Machine& b) {
             // The sides edit different tasks, so both changes must get through with no conflict.
             editTask(a, "File the tax return", "File the tax return early");
             editTask(b, "Odd priority code", "Odd code kept");
         },
         0,
         {"File the tax return early", "Odd code kept"},
         {"File the tax return", "Odd priority code"}},
        {"a delete on each side",
         [](Machine& a, Machine& b) {
             removeTask(a, "Done already");
             removeTask(b, "Odd code kept");
         },
         0,
         {},
         {"Done already", "Odd code kept"}},
        {"a conflict",
         [](Machine& a, Machine& b) {
             // Both sides edit the same task before either syncs, so neither text may win: one
             // conflict is reported and both versions stay.
             editTask(a, "File the tax return early", "Tax return by post");
             editTask(b, "File the tax return early", "Tax return online");
         },
         1,
         {"Tax return by post", "Tax return online"},
         {}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change(m_a, m_b);
        // Elements in braces are evaluated left to right, so the order is a, b, a. The first run
        // sends a's changes, the second fetches them and sends b's, and the third brings b's to a;
        // without it the lists would still differ.
        const RunResult runs[] = {sync(m_a), sync(m_b), sync(m_a)};
        int conflicts = 0;
        for (const RunResult& r : runs) {
            EXPECT_EQ(r.status, 0) << r.err;
            conflicts += r.count("conflict: ");
        }
        EXPECT_EQ(conflicts, step.conflicts);
        EXPECT_EQ(tasks(m_a), tasks(m_b));
        for (const std::string& t : step.present)
            EXPECT_TRUE(holds(m_b, t)) << t;
        for (const std::string& t : step.absent)
            EXPECT_FALSE(holds(m_b, t)) << t;
    }
    // The conflict's two versions both carry the target date across.
    for (const std::string& t : tasks(m_b))
        if (t.find("Tax return") != std::string::npos) {
            // Ten bytes are the two of the priority, "1 ", and eight of the date. The expected
            // date goes through the same national formats as in addTask, so the check holds
            // whatever the setting.
            EXPECT_EQ(t.substr(0, 10), "1 " + organiser::formatToDoDate(due, foundation::readNationalFormats()));
        }
}

TEST_F(ToDoSync, AFullListLeavesTheRestOnTheServer)
{
    for (int i = 1; i <= organiser::kToDoRows; ++i)
        addTask(m_a, "  ", nullptr, "Desktop task " + std::to_string(i));
    addTask(m_b, "  ", nullptr, "Laptop task");
    // a goes first, so the server holds fifty tasks when b comes with its own. That makes 51: b
    // has room for 49 of them, one stays behind, and its run ends with status 1.
    ASSERT_EQ(sync(m_a).status, 0);
    const RunResult b = sync(m_b);
    EXPECT_EQ(b.status, 1);
    EXPECT_EQ(b.count("the to-do list holds 50 tasks"), 1) << b.err;
    // a's list is full already, so "Laptop task" finds no place there and the message comes once
    // again.
    const RunResult a = sync(m_a);
    EXPECT_EQ(a.count("the to-do list holds 50 tasks"), 1) << a.err;
    // b's own task must not give way to one from the server.
    EXPECT_TRUE(holds(m_b, "Laptop task"));
    EXPECT_EQ(tasks(m_a).size(), 50u);
    EXPECT_EQ(tasks(m_b).size(), 50u);
}

}  // namespace
