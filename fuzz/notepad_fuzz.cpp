// The note-pad file: loaded from any bytes, saved, and loaded again to the
// same five pages; a save is always 60 lines of 183 bytes.
#include "fuzz/fuzz_support.h"

#include "organiser/notepad/note_pad.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::enterScratchDirectory();
    fuzz::writeInput("FUZZ.$N$", data, size);
    organiser::NotePad pad;
    if (organiser::loadNoteFile("FUZZ.$N$", pad) != organiser::NoteFileStatus::Ok)
        return 0;
    fuzz::check(organiser::saveNoteFile("SAVED.$N$", pad) == organiser::NoteFileStatus::Ok, "a loaded pad saves");
    fuzz::check(fuzz::readFile("SAVED.$N$").size() == 10980, "a note-pad file is 10980 bytes");
    organiser::NotePad again;
    fuzz::check(organiser::loadNoteFile("SAVED.$N$", again) == organiser::NoteFileStatus::Ok, "a saved pad loads");
    fuzz::check(organiser::noteFileBytes(again) == organiser::noteFileBytes(pad), "a saved pad loads the same");
    return 0;
}
