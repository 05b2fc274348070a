// Writes the seed corpora of the fuzz targets with the suite's own writers
// (diary store, card store, sheet, tune writer, profile), so the corpora
// start from real files. Run from the fuzz folder's corpus folder:
//   fuzz_make_seeds <corpus folder>
#include "minibase/cardfile/card_store.h"
#include "minispread/sheet/sheet.h"
#include "organiser/archive/archive_file.h"
#include "organiser/clock/tune_file.h"
#include "organiser/diary/diary_store.h"
#include "organiser/notepad/note_pad.h"
#include "organiser/todolist/todo_list.h"
#include "platform/os/profile.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Answers every message with Ok at once, so that no seed waits for a user.
class QuietDiary : public organiser::DiaryReporter {
public:
    organiser::Answer message(int, organiser::MessageButtons) override { return organiser::Answer::Ok; }
};
class QuietCards : public minibase::CardReporter {
public:
    void message(int) override {}
    void errorPanel(const std::string&) override {}
    void progress(std::string_view) override {}
    void waitPointer(bool) override {}
    void warningBeep() override {}
};
class QuietSheet : public minispread::SheetReporter {
public:
    void message(const minispread::SheetMessage&) override {}
};

// A relative source is looked up in the scratch folder, the current one by then. Overwriting lets
// a second run replace the seeds of the first.
void keep(const fs::path& from, const fs::path& to)
{
    fs::create_directories(to.parent_path());
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: fuzz_make_seeds <corpus folder>\n";
        return 2;
    }
    // Made absolute before the current folder changes; a relative argument would otherwise end up
    // inside the scratch folder.
    const fs::path corpus = fs::absolute(argv[1]);
    const fs::path scratch = fs::temp_directory_path() / "kestrel-seeds";
    // Clears what an interrupted run may have left, so the stores start without old files. A
    // missing folder is no error here.
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    fs::current_path(scratch);
    // Set before any store exists, so that profile reads and writes stay in the scratch folder.
    platform::profile::setPath((scratch / "profile.ini").string());

    QuietDiary qd;
    organiser::DiaryStore diary(qd);
    diary.setFileName("SEED.$D$");
    diary.buildIndex();
    {
        // The inner block ends the writer's life before keep copies the diary.
        organiser::DiaryRecordWriter w(diary);
        // Fixed columns: each description starts at offset 19, after the times and the numbers or
        // the blanks in their place.
        const char* lines[] = {"09:00  10:30  10 3 Dentist", "                   untimed \x0D\x0E house",
                               "23:00  01:00       late"};
        int n = 0;
        for (const char* text : lines) {
            organiser::DiaryLine l;
            // Copies the letters without the closing zero, so the rest of the line stays as a new
            // DiaryLine has it.
            std::memcpy(l.text, text, std::strlen(text));
            l.text[organiser::line_pos::kDayMark] = n == 1 ? 'H' : ' ';
            l.text[organiser::line_pos::kCompletion] = n == 2 ? 'C' : ' ';
            // The three dates are 24 and 25 December 2026 and, as 2026 - 27 is 1999, 26 December
            // 1999, which puts two centuries into one file. The write must repeat the date given
            // to allocate.
            const int slot = w.allocate(24 + n, 12, 2026 - 27 * (n == 2));
            w.write(slot, 24 + n, 12, 2026 - 27 * (n == 2), l);
            ++n;
        }
    }
    keep("SEED.$D$", corpus / "diary" / "three_entries");

    QuietCards qc;
    minibase::CardStore cards(qc);
    cards.createFile("SEED.$$F");
    cards.writeHeader({"Name", "Phone", "Street", "", "", "", "", "Notes"});
    // The first card goes in through replaceCard and the second through addCard, so the seed comes
    // from both paths.
    cards.replaceCard(0, {"Ann", "(01) 234-567", "1 High St", "", "", "", "", "\x0B\x0C meeting"});
    cards.addCard({"Bob", "9,,0123W4", "", "", "", "", "", ""});
    keep("SEED.$$F", corpus / "cards" / "two_cards");

    QuietSheet qs;
    minispread::Sheet sheet(qs);
    sheet.enterValue(0, 0, "Rent");
    sheet.enterValue(1, 0, "450");
    sheet.enterFormula(1, 1, "B1*2+@B1:B1");
    // A division by zero, so that the corpus also holds a formula without a finite result.
    sheet.enterFormula(2, 2, "(5/0)");
    sheet.saveSheet("SEED.$$S");
    keep("SEED.$$S", corpus / "sheet" / "small_sheet");

    organiser::TuneTable tunes;
    organiser::parseTunes(tunes, "");
    // An ofstream creates no folders, and this seed does not pass through keep, which would.
    fs::create_directories(corpus / "tunes");
    std::ofstream(corpus / "tunes" / "built_in", std::ios::binary) << organiser::formatTunes(tunes);

    organiser::ToDoList todo;
    organiser::clearToDoList(todo);
    // Copies exactly the text, without a closing zero or a bounds check, so the text must fit its
    // field.
    const auto put = [](char* to, std::string_view text) { std::memcpy(to, text.data(), text.size()); };
    put(todo[0].bytes, "1 26-12-24Buy tea \x0D\x0E");
    put(todo[1].bytes, " 999-01-31Old task");
    todo[1].bytes[organiser::todo_pos::kCompletion] = 'C';
    organiser::saveToDoFile("SEED.$T$", todo);
    keep("SEED.$T$", corpus / "todo" / "two_tasks");

    organiser::NotePad pad;
    put(pad.lines[0].data(), "First page \x07\x08 call");
    put(pad.lines[59].data(), "last line");
    organiser::saveNoteFile("SEED.$N$", pad);
    keep("SEED.$N$", corpus / "notepad" / "two_lines");

    // Archive lines as the diary marks and the to-do list append them, the
    // diary archive ending in the Ctrl+Z an older program left.
    organiser::ArchiveStamp stamp;
    // A fixed time instead of the clock, so that every run writes the same archive stamps.
    stamp.when = platform::DateTime{2026, 12, 24, 9, 30, 15};
    organiser::DiaryLine archived;
    put(archived.text, "09:00  10:30  10 3 Dentist \x0D\x0E");
    archived.text[organiser::line_pos::kDayMark] = 'H';
    fs::create_directories(corpus / "archives");
    // The 2026 line comes before the 1999 one, so the archive is not stored oldest first. The
    // unnamed stream closes at the end of the statement.
    std::ofstream(corpus / "archives" / "diary_lines", std::ios::binary)
        << organiser::diaryArchiveLine(archived, 24, 12, 2026, stamp)
        << organiser::diaryArchiveLine(archived, 2, 1, 1999, stamp) << '\x1A';
    // The length is given because the records carry no closing zero; the first 190 bytes of each
    // go into its line.
    std::ofstream(corpus / "archives" / "todo_lines", std::ios::binary)
        << organiser::toDoArchiveLine(std::string_view(todo[0].bytes, 190), stamp)
        << organiser::toDoArchiveLine(std::string_view(todo[1].bytes, 190), stamp);

    // The values cover a trailing blank, a row of numbers, a second section and raw bytes that
    // include 0 and 0xFF.
    platform::profile::writeString("Kestrel", "ClockHed", "Kestrel clock ");
    platform::profile::writeString("Kestrel", "DiaryPos", "1 2 3 4 5 6");
    platform::profile::writeString("PM_National", "iDate", "1");
    platform::profile::writeData("Kestrel", "Alarms", {0, 1, 2, 0xFF});
    keep("profile.ini", corpus / "profile" / "written");
    // Leaves the scratch folder before deleting it, as some systems refuse to remove the current
    // folder.
    fs::current_path(corpus);
    fs::remove_all(scratch);
    return 0;
}
