// Running ksexport: the kinds of file, their readers and the output.
#include "exchange/cli/export_run.h"

#include "exchange/cards/contact_formats.h"
#include "exchange/ical/calendar_text.h"
#include "exchange/ical/diary_events.h"
#include "exchange/ical/diary_import.h"
#include "exchange/ical/todo_tasks.h"
#include "foundation/panels/message_panel.h"
#include "foundation/settings/national_formats.h"
#include "minibase/cardfile/card_store.h"
#include "minispread/sheet/sheet.h"
#include "organiser/diary/diary_store.h"
#include "platform/core/cp437.h"
#include "platform/core/error.h"
#include "platform/os/path_file.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <system_error>
#include <unistd.h>

namespace exchange {

namespace {

namespace fs = std::filesystem;

// The kind is decided by the file's extension alone and picks the exporter in runKsexport. Import
// accepts only Diary.
enum class Kind { Diary, ToDo, Cards, Sheet, Unknown };

// The cast to unsigned char is needed because toupper is undefined for negative values, which
// bytes above 127 are where char is signed.
std::string upper(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

Kind kindOf(const std::string& name)
{
    const std::string u = upper(name);
    // Case is ignored, so kestrel.$d$ is a diary. The length test keeps compare within the string
    // and rejects a bare extension with no name before it.
    auto ends = [&](const char* ext) { return u.size() > 4 && u.compare(u.size() - 4, 4, ext) == 0; };
    if (ends(".$D$"))
        return Kind::Diary;
    if (ends(".$T$"))
        return Kind::ToDo;
    if (ends(".$$F"))
        return Kind::Cards;
    if (ends(".$$S"))
        return Kind::Sheet;
    return Kind::Unknown;
}

// A path split into the folder the program works in and the plain name of
// the data file there (the suite's files are opened by plain names only).
struct DataPath {
    // "." for a path without a slash, so enterFolder can be called in every case.
    std::string folder;
    std::string name;
};

DataPath splitPath(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return {".", path};
    // A slash at position 0 is the root folder itself, where substr would give an empty name.
    // "/A.$D$" splits into "/" and "A.$D$", "a/b/C.$$S" into "a/b" and "C.$$S".
    return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

// Changes the working folder of the whole process, and nothing here changes it back. Relative
// paths given by the user must be read or made absolute before this call; the plain data file
// names work only after it.
bool enterFolder(const std::string& folder, std::ostream& err)
{
    if (::chdir(folder.c_str()) == 0)
        return true;
    err << "ksexport: " << folder << ": " << std::error_code(errno, std::generic_category()).message() << "\n";
    return false;
}

// The text of message `id` of the main program's table, on one line.
std::string messageText(int id)
{
    std::string text = foundation::messagePanelText(id);
    std::replace(text.begin(), text.end(), '\r', ' ');
    return platform::cp437::toUtf8(text);
}

// Prints each message and answers Ok at once, whatever buttons were offered, so an import never
// waits for the user. The stream is held by reference and must outlive the object.
class DiaryMessages : public organiser::DiaryReporter {
public:
    explicit DiaryMessages(std::ostream& err) : m_err(err) {}
    organiser::Answer message(int stringId, organiser::MessageButtons) override
    {
        m_err << "ksexport: " << messageText(stringId) << "\n";
        return organiser::Answer::Ok;
    }

private:
    std::ostream& m_err;
};

// Turns the store's callbacks into a flag that stays set once a failure is seen, so exportCards
// can ask after a call whether it went wrong. Panel texts are printed; of the numbered messages
// only the open error counts, and none is printed.
class CardMessages : public minibase::CardReporter {
public:
    explicit CardMessages(std::ostream& err) : m_err(err) {}
    void message(int stringId) override { m_failed = m_failed || stringId == minibase::CardTexts::kOpenError; }
    void errorPanel(const std::string& text) override
    {
        m_err << "ksexport: " << platform::cp437::toUtf8(text) << "\n";
        m_failed = true;
    }
    void progress(std::string_view) override {}
    void waitPointer(bool) override {}
    void warningBeep() override {}
    bool failed() const { return m_failed; }

private:
    std::ostream& m_err;
    bool m_failed = false;
};

// Keeps the message numbers instead of printing them. exportSheet takes any number left after a
// successful load as a sign that cells are missing.
class SheetMessages : public minispread::SheetReporter {
public:
    void message(const minispread::SheetMessage& m) override { ids.push_back(m.stringId); }
    std::vector<int> ids;
};

// The time stamp given to every event or task of one export: the file's last change in UTC, so
// exporting an unchanged file again gives the same stamp. If that time can't be read, the current
// time is used. The name is a plain one, so the file's folder must already be the working folder.
icaltimetype stampOf(const std::string& name)
{
    std::error_code ec;
    const auto written = fs::last_write_time(name, ec);
    const auto seconds = ec ? std::chrono::system_clock::to_time_t(std::chrono::system_clock::now())
                            : std::chrono::system_clock::to_time_t(std::chrono::file_clock::to_sys(
                                  std::chrono::time_point_cast<std::chrono::system_clock::duration>(written)));
    return icaltime_from_timet_with_zone(seconds, 0, icaltimezone_get_utc_timezone());
}

// The _r form of the libical call hands over a buffer that the caller must free. A null result
// becomes an empty string, since building a std::string from null is undefined.
std::string calendarText(icalcomponent* cal)
{
    char* text = icalcomponent_as_ical_string_r(cal);
    std::string out = text ? text : "";
    free(text);
    return out;
}

// Cuts at the last dot: "KESTREL.$D$" gives "KESTREL". The name must already be free of its
// folder, or a dot in a folder name could be taken for the extension.
std::string stemOf(const std::string& name)
{
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

int exportDiary(const std::string& name, std::string& text, std::ostream& err)
{
    const foundation::NationalFormats nf = foundation::readNationalFormats();
    // Only the first character of the national afternoon mark is used, or 'p' if there is none.
    // runImport falls back in the same way, so both directions read times alike.
    const DiaryReadResult read = readDiaryEntries(name, nf.afterNoon.empty() ? 'p' : nf.afterNoon[0]);
    // Warnings are printed even when the read then fails, and do not by themselves change the exit
    // status.
    for (const std::string& w : read.warnings)
        err << "ksexport: " << platform::cp437::toUtf8(w) << "\n";
    if (!read.ok) {
        err << "ksexport: " << platform::cp437::toUtf8(read.error) << "\n";
        return 1;
    }
    icalcomponent* cal = newCalendar();
    const icaltimetype stamp = stampOf(name);
    // Adding an event passes its ownership to the calendar, so the one icalcomponent_free below
    // releases them all. The text is a separate copy and stays valid afterwards.
    for (const DiaryEntry& e : read.entries)
        icalcomponent_add_component(cal, diaryEvent(e, diaryUid(stemOf(name), e), stamp));
    text = calendarText(cal);
    icalcomponent_free(cal);
    return 0;
}

int exportToDo(const std::string& name, std::string& text, std::ostream& err)
{
    const foundation::NationalFormats nf = foundation::readNationalFormats();
    // The national date order decides what a stored date means: 26-12-24 is 24 December 2026 only
    // when the year comes first.
    const ToDoReadResult read = readToDoTasks(name, nf.dateOrder);
    if (!read.ok) {
        err << "ksexport: " << platform::cp437::toUtf8(read.error) << "\n";
        return 1;
    }
    icalcomponent* cal = newCalendar();
    const icaltimetype stamp = stampOf(name);
    for (const ToDoTask& t : read.tasks)
        icalcomponent_add_component(cal, toDoEvent(t, stemOf(name), stamp));
    text = calendarText(cal);
    icalcomponent_free(cal);
    return 0;
}

int exportCards(const std::string& name, bool csv, std::string& text, std::ostream& err)
{
    CardMessages messages(err);
    minibase::CardStore store(messages);
    store.setFileName(name);
    // A failed read with no failure reported is taken to mean that the file does not exist.
    if (!store.readFile(1) || messages.failed()) {
        if (!messages.failed())
            err << "ksexport: " << name << ": no such file\n";
        return 1;
    }
    CardText headings;
    // CardText has room for eight strings and std::copy does not check, so the store must not give
    // more than that.
    std::copy(store.headings().begin(), store.headings().end(), headings.begin());
    std::vector<CardText> cards;
    for (int i = 0; i < store.cardCount(); ++i) {
        const minibase::CardLines lines = store.readCard(i);
        // Checked after every card, so a read error part way gives status 1 and no output, not a
        // shortened file.
        if (messages.failed())
            return 1;
        CardText card;
        std::copy(lines.begin(), lines.end(), card.begin());
        cards.push_back(card);
    }
    if (csv) {
        text = cardsCsv(cards, headings);
    } else {
        for (const CardText& card : cards)
            text += vcardOf(card, headings);
    }
    return 0;
}

// Writes the value of each cell, not its formula, as a full rectangle from the first cell to the
// last used row and column; empty cells become empty fields, so every row has the same number of
// columns.
int exportSheet(const std::string& name, std::string& text, std::ostream& err)
{
    SheetMessages messages;
    minispread::Sheet sheet(messages);
    switch (sheet.loadSheet(name)) {
    case minispread::LoadResult::Missing: err << "ksexport: " << name << ": no such file\n"; return 1;
    case minispread::LoadResult::Failed: err << "ksexport: " << name << ": damaged or unreadable sheet\n"; return 1;
    case minispread::LoadResult::Loaded: break;
    }
    // An incomplete sheet is still exported with status 0; the warning on the error stream is the
    // only sign.
    if (!messages.ids.empty())
        err << "ksexport: " << name << ": the sheet is incomplete; its missing cells are left empty\n";
    for (int row = 0; row <= sheet.lastRow(); ++row) {
        std::vector<std::string> fields;
        for (int column = 0; column <= sheet.lastColumn(); ++column) {
            std::string_view v = sheet.cell(column, row).value();
            // Padding is removed on both sides, so "  450 " becomes "450". A value of spaces alone
            // has no first character to find and becomes an empty field.
            const std::size_t first = v.find_first_not_of(' ');
            v = first == std::string_view::npos ? std::string_view{} : trimRight(v.substr(first));
            fields.push_back(platform::cp437::toUtf8(v));
        }
        text += csvRow(fields);
    }
    return 0;
}

int writeOutput(const std::string& output, const std::string& text, std::ostream& out, std::ostream& err)
{
    if (output == "-") {
        out << text;
        // Flushing first makes a failed write, such as a full disk, show in the stream's state
        // before the status is taken from it.
        out.flush();
        return out ? 0 : 1;
    }
    if (platform::writeFileAtPath(output, text) != platform::FileStatus::Ok) {
        err << "ksexport: " << platform::takeLastError().value_or(output + ": cannot be written") << "\n";
        return 1;
    }
    return 0;
}

// Works in an order that leaves the diary alone until the input has proved good: check the diary's
// kind, read and parse the calendar, check the existing diary, then write. The calendar file is
// read before enterFolder because its path is relative to the starting folder. Returns 2 for wrong
// use, 1 for a failure or refused entries, otherwise 0.
int runImport(const Options& o, std::ostream& out, std::ostream& err)
{
    if (kindOf(o.diaryFile) != Kind::Diary) {
        err << "ksexport: --to needs a diary file (NAME.$D$)\n";
        return 2;
    }
    std::string ics;
    if (platform::readFileAtPath(o.icsFile, ics) != platform::FileStatus::Ok) {
        err << "ksexport: " << platform::takeLastError().value_or(o.icsFile + ": cannot be read") << "\n";
        return 1;
    }
    const foundation::NationalFormats nf = foundation::readNationalFormats();
    // The form in which times are written in diary lines, one character per mark, with a fallback
    // for each national setting that is empty.
    LineForm form;
    form.twelveHour = nf.twelveHour();
    form.timeSeparator = nf.timeSeparator.empty() ? ':' : nf.timeSeparator[0];
    form.beforeNoon = nf.beforeNoon.empty() ? 'a' : nf.beforeNoon[0];
    form.afterNoon = nf.afterNoon.empty() ? 'p' : nf.afterNoon[0];
    const ParsedCalendar parsed = parseCalendar(ics, form);
    if (!parsed.ok) {
        err << "ksexport: " << o.icsFile << ": " << parsed.error << "; nothing imported\n";
        return 1;
    }
    const DataPath diary = splitPath(o.diaryFile);
    if (!enterFolder(diary.folder, err))
        return 1;
    // A damaged diary is left as it is.
    if (platform::fileExists(diary.name)) {
        // A trial read with the same afternoon character the store is given below. A diary that
        // does not exist yet skips this check.
        const DiaryReadResult check = readDiaryEntries(diary.name, form.afterNoon);
        if (!check.ok) {
            err << "ksexport: " << platform::cp437::toUtf8(check.error) << "; nothing imported\n";
            return 1;
        }
    }
    DiaryMessages messages(err);
    organiser::DiaryStore store(messages);
    // The file name and afternoon character are set before the index is built, so that they are in
    // force when the store reads the diary.
    store.setFileName(diary.name);
    store.setPmCharacter(form.afterNoon);
    store.buildIndex();
    if (!store.indexValid())
        return 1;
    const ImportResult result = writeEntries(store, parsed.entries);
    // The parser may give the same note for many events; each different text is printed once.
    // Notes from the writing step are all printed.
    std::set<std::string> said;
    for (const std::string& n : parsed.notes)
        if (said.insert(n).second)
            err << "ksexport: " << platform::cp437::toUtf8(n) << "\n";
    for (const std::string& n : result.notes)
        err << "ksexport: " << platform::cp437::toUtf8(n) << "\n";
    if (result.diaryFull)
        err << "ksexport: " << messageText(organiser::kMsgDiaryFull) << "\n";
    // Tested only after the notes and the diary-full message, so the user learns the reason before
    // the early return.
    if (!result.ok)
        return 1;
    out << "ksexport: " << result.written << " entries imported into " << diary.name;
    if (result.alreadyThere)
        out << ", " << result.alreadyThere << " already there";
    if (result.refused)
        out << ", " << result.refused << " not imported";
    out << "\n";
    // Refused entries give status 1 even though the others have been written. With 5 written and 2
    // refused, the line ends in ", 2 not imported" and a script can still tell that something was
    // left out.
    return result.refused ? 1 : 0;
}

}  // namespace

// Wrong use returns 2 before any folder is changed or file read; later failures return 1. Export
// then runs in a fixed order: fix the output path, enter the input's folder, build the whole text,
// write it.
int runKsexport(const Options& o, std::ostream& out, std::ostream& err)
{
    switch (o.command) {
    case Command::Help: out << usageText(); return 0;
    case Command::Version: out << "ksexport (Kestrel) " << KESTREL_VERSION << "\n"; return 0;
    case Command::Import: return runImport(o, out, err);
    case Command::Export: break;
    }
    const Kind kind = kindOf(o.input);
    if (kind == Kind::Unknown) {
        err << "ksexport: " << o.input << ": not a diary, to-do, card or sheet file (.$D$, .$T$, .$$F, .$$S)\n";
        return 2;
    }
    if (o.csv && kind != Kind::Cards) {
        err << "ksexport: --csv is for card files\n";
        return 2;
    }
    // The output is named from where the program was started.
    std::string output = o.output;
    if (output != "-") {
        std::error_code ec;
        // Started in /work with input data/PEOPLE.$$F and output people.vcf, the result must be
        // /work/people.vcf; resolved after enterFolder it would land in /work/data. "-" is no path
        // and stays as it is.
        output = fs::absolute(output, ec).string();
    }
    const DataPath input = splitPath(o.input);
    if (!enterFolder(input.folder, err))
        return 1;
    std::string text;
    int status = 1;
    switch (kind) {
    case Kind::Diary: status = exportDiary(input.name, text, err); break;
    case Kind::ToDo: status = exportToDo(input.name, text, err); break;
    case Kind::Cards: status = exportCards(input.name, o.csv, text, err); break;
    case Kind::Sheet: status = exportSheet(input.name, text, err); break;
    case Kind::Unknown: break;
    }
    // Nothing has been written yet, so a failed export leaves an existing output file as it was.
    if (status != 0)
        return status;
    return writeOutput(output, text, out, err);
}

}  // namespace exchange
