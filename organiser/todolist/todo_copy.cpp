// Copy Current Line to Diary.
#include "organiser/todolist/todo_copy.h"

#include <algorithm>
#include <string>

#include "organiser/diary/dates.h"

namespace organiser {

// Turns one to-do record into a diary line and stores it under the task's date. copyTaskToDiary
// checks the record first, builds the line with diaryLineOfTask, and only then opens a
// DiaryRecordWriter, which goes through allocate, write and close in that order. A failing step
// returns at once with a result that tells the caller why.
DiaryLine diaryLineOfTask(const ToDoRecord& record, std::string_view toDoDefaults,
                          const foundation::NationalFormats& formats)
{
    DiaryLine line;
    std::string dft(toDoDefaults.substr(0, 3));
    // Padding makes a missing character read as blank, so a setting of just "*" gives hour 42 - 33
    // = 9 and minute 32 - 33 = -1, clamped to 0.
    dft.resize(3, ' ');
    if (dft[0] != ' ') {
        const int hour = std::clamp(static_cast<unsigned char>(dft[0]) - 33, 0, 23);
        const int minute = std::clamp(static_cast<unsigned char>(dft[1]) - 33, 0, 59);
        std::string time = foundation::formatTime(formats, hour, minute);
        // The 12-hour clock writes "%d": a one-digit hour gets its "0".
        if (formats.twelveHour() && time.size() > 1 && (time[1] < '0' || time[1] > '9'))
            time.insert(time.begin(), '0');
        std::copy_n(time.begin(), std::min<std::size_t>(time.size(), line_pos::kDescription), line.text);
        line.text[6] = ' ';
        line.text[7] = ' ';
        if (dft[2] != ' ') {
            const int tune = std::clamp(static_cast<unsigned char>(dft[2]) - 33, 0, 9);
            line.text[line_pos::kAlarmLead] = '0';
            line.text[line_pos::kAlarmLead + 1] = '0';
            line.text[line_pos::kTune] = static_cast<char>('0' + tune);
        }
        // Positions 8 onward of the time fields never hold the start time.
        std::fill(line.text + 8, line.text + line_pos::kAlarmLead, ' ');
    }
    // Description and CompletionFlag: record positions 10-190.
    const std::string_view description = record.description();
    const std::size_t first = description.find_first_not_of(' ');
    // An all-blank description gives npos, which substr would answer with an exception, hence the
    // separate empty string.
    std::string text = first == std::string_view::npos ? std::string() : std::string(description.substr(first));
    line.setDescription(text);
    line.text[line_pos::kCompletion] = record.completion();
    line.text[line_pos::kDayMark] = ' ';
    return line;
}

CopyToDiaryResult copyTaskToDiary(const ToDoRecord& record, std::string_view toDoDefaults,
                                  const foundation::NationalFormats& formats, DiaryStore& diary, ToDoDate* copiedDate)
{
    ToDoDate date;
    if (!record.hasDate() || !record.hasDescription() || !toDoDate(record, formats.dateOrder, date) ||
        !isValidDate(date.day, date.month, date.year))
        return CopyToDiaryResult::Refused;
    const DiaryLine line = diaryLineOfTask(record, toDoDefaults, formats);
    DiaryRecordWriter writer(diary);
    if (!writer.isOpen())
        return CopyToDiaryResult::OpenFailed;
    const int slot = writer.allocate(date.day, date.month, date.year);
    if (slot < 0)
        return CopyToDiaryResult::DiaryFull;
    if (!writer.write(slot, date.day, date.month, date.year, line))
        return CopyToDiaryResult::OpenFailed;
    // Copied is returned only after close has succeeded; with the other results copiedDate keeps
    // its old value.
    if (!writer.close())
        return CopyToDiaryResult::OpenFailed;
    if (copiedDate)
        *copiedDate = date;
    return CopyToDiaryResult::Copied;
}

}  // namespace organiser
