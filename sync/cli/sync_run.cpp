// Running kssync.
#include "sync/cli/sync_run.h"

#include "foundation/settings/national_formats.h"
#include "platform/os/file.h"
#include "sync/caldav/caldav_client.h"
#include "sync/cli/credentials.h"
#include "sync/engine/diary_sync.h"
#include "sync/engine/server_items.h"
#include "sync/engine/todo_sync.h"
#include "sync/state/sync_state.h"

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace kssync {

namespace {

namespace fs = std::filesystem;

struct DataPath {
    std::string folder;
    std::string name;
};

DataPath splitPath(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return {".", path};
    return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

bool endsWith(const std::string& s, const char* ext)
{
    const std::string e = ext;
    if (s.size() <= e.size())
        return false;
    for (std::size_t i = 0; i < e.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(s[s.size() - e.size() + i])) != e[i])
            return false;
    return true;
}

exchange::LineForm lineForm()
{
    const foundation::NationalFormats nf = foundation::readNationalFormats();
    exchange::LineForm form;
    form.twelveHour = nf.twelveHour();
    form.timeSeparator = nf.timeSeparator.empty() ? ':' : nf.timeSeparator[0];
    form.beforeNoon = nf.beforeNoon.empty() ? 'a' : nf.beforeNoon[0];
    form.afterNoon = nf.afterNoon.empty() ? 'p' : nf.afterNoon[0];
    return form;
}

void print(std::ostream& err, const char* what, const std::vector<std::string>& lines)
{
    for (const std::string& l : lines)
        err << "kssync: " << what << l << "\n";
}

}  // namespace

int runKssync(const Options& o, std::ostream& out, std::ostream& err)
{
    switch (o.command) {
    case Command::Help: out << usageText(); return 0;
    case Command::Version: out << "kssync (Kestrel) " << KESTREL_VERSION << "\n"; return 0;
    case Command::Sync: break;
    }
    if (const std::string why = checkUrl(o.url, o.allowHttp); !why.empty()) {
        err << "kssync: " << why << "\n";
        return 2;
    }
    if (!endsWith(o.diary, ".$D$")) {
        err << "kssync: --diary needs a diary file (NAME.$D$)\n";
        return 2;
    }
    if (!o.todo.empty() && !endsWith(o.todo, ".$T$")) {
        err << "kssync: --todo needs a to-do file (NAME.$T$)\n";
        return 2;
    }
    const DataPath diary = splitPath(o.diary);
    std::string todoName;
    if (!o.noTodo) {
        if (o.todo.empty()) {
            todoName = diary.name.substr(0, diary.name.size() - 4) + ".$T$";
        } else {
            const DataPath todo = splitPath(o.todo);
            std::error_code ec;
            if (fs::weakly_canonical(todo.folder, ec) != fs::weakly_canonical(diary.folder, ec)) {
                err << "kssync: the to-do file must be in the diary's folder\n";
                return 2;
            }
            todoName = todo.name;
        }
    }
    // The password file is named from where the program was started.
    const PasswordResult password = findPassword(o.passwordFile, urlHost(o.url), o.user);
    if (!password.ok) {
        err << "kssync: " << password.error << "\n";
        return 1;
    }
    if (::chdir(diary.folder.c_str()) != 0) {
        err << "kssync: " << diary.folder << ": " << std::error_code(errno, std::generic_category()).message() << "\n";
        return 1;
    }
    StateFile stateFile;
    SyncState state;
    std::string error;
    if (!stateFile.open(diary.name, state, error)) {
        err << "kssync: " << error << "\n";
        return 1;
    }
    std::string url = o.url;
    if (url.back() != '/')
        url += '/';
    if (!state.collectionUrl.empty() && state.collectionUrl != url) {
        err << "kssync: " << diary.name << " is kept in step with " << state.collectionUrl
            << "; give that URL, or move " << StateFile::nameFor(diary.name) << " away to start afresh with " << url
            << "\n";
        return 1;
    }
    state.collectionUrl = url;

    CalDavClient client(url, {o.user, password.password}, o.timeoutSeconds * 1000);
    std::vector<CalendarObject> objects;
    const DavResult listed = client.listObjects(objects);
    if (listed.outcome != DavOutcome::Ok) {
        err << "kssync: " << url << ": " << listed.message << "; nothing changed\n";
        return 1;
    }
    const exchange::LineForm form = lineForm();
    const std::vector<ServerItem> items = classifyObjects(objects, form);
    for (const ServerItem& item : items)
        if (item.kind == ItemKind::Damaged)
            err << "kssync: " << item.object.href << ": damaged calendar object (" << item.why
                << "); left as it is on both sides\n";

    SyncReport report;
    syncDiary({diary.name, form}, client, items, state, report);
    // The to-do file is synced when it is there or the server has tasks.
    if (!report.stopped && !todoName.empty()) {
        bool tasks = platform::fileExists(todoName);
        for (const ServerItem& item : items)
            tasks = tasks || item.kind == ItemKind::Task;
        if (tasks)
            syncToDo({todoName, foundation::readNationalFormats()}, client, items, state, report);
    }
    std::string saveError;
    const bool saved = stateFile.save(state, saveError);

    print(err, "conflict: ", report.conflicts);
    print(err, "left on the server: ", report.leftOnServer);
    print(err, "", report.notes);
    print(err, "", report.errors);
    if (!saved)
        err << "kssync: " << saveError << "\n";
    out << "kssync: " << report.uploaded << " sent, " << report.deletedOnServer << " deleted on the server, "
        << report.downloaded << " received, " << report.deletedLocally << " deleted here";
    if (!report.conflicts.empty())
        out << ", " << report.conflicts.size() << " in conflict (both kept)";
    if (!report.leftOnServer.empty())
        out << ", " << report.leftOnServer.size() << " left on the server";
    out << (report.stopped ? "; stopped\n" : "\n");
    bool damaged = false;
    for (const ServerItem& item : items)
        damaged = damaged || item.kind == ItemKind::Damaged;
    return report.stopped || !report.errors.empty() || !report.leftOnServer.empty() || damaged || !saved ? 1 : 0;
}

}  // namespace kssync
