// The diary converter's steps and printed texts.
#include "converters/shift/shift_run.h"

#include "converters/common/file_copy.h"
#include "converters/shift/binary_diary.h"

namespace converters {

// Works on whole files in memory: the old diary is read completely, converted by
// convertBinaryDiary, then written out. A missing old file ends the run with status 0, a read or
// write failure with 1.
int runShift(std::ostream& out)
{
    constexpr const char* kOld = "KESTREL.$$D";
    constexpr const char* kNew = "KESTREL.D$$";
    out << "Kestrel - Diary File Converter\n\n";
    std::string old;
    switch (readOldFile(kOld, old)) {
    case OldFile::Missing: out << "Old Diary File not found!\nRun Aborted\n"; return 0;
    case OldFile::Unreadable: out << "Error Opening Old Diary File!\nRun Aborted\n"; return 1;
    case OldFile::Read: break;
    }
    out << "Old Diary File is " << kOld << "\n";
    int records = 0;
    std::string converted = convertBinaryDiary(old, records);
    // Nothing is written before this call, so both early returns above leave an existing new file
    // untouched.
    if (!writeNewFile(kNew, converted)) {
        out << "Error Creating New Diary File!\nRun Aborted\n";
        return 1;
    }
    // The conversion and the write are already done here; this text just reports them.
    out << "New Diary File is " << kNew << "\n\n"
        << "Converting...\n\n";
    out << "File Conversion Completed\n" << records << " Diary Entries Converted\n";
    return 0;
}

}  // namespace converters
