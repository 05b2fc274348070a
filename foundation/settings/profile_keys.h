// Every key the suite keeps in the user profile, declared once: its name,
// the form of its value, the default text its readers pass and the buffer
// limit they read with. Readers and writers (settings.h) work from these.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace foundation {

// The profile applications the suite reads.
inline constexpr std::string_view kProfileApp = "Kestrel";
inline constexpr std::string_view kNationalApp = "PM_National";

enum class KeyForm {
    Binary,     // a block of bytes (Alarms)
    Placement,  // WindowPlacement: six integers
    Text,       // free text of at most limit - 1 characters
    Integer,    // one decimal integer
    ByteList,   // printer control string: up to 30 byte values
};

struct ProfileKey {
    std::string_view app;
    std::string_view name;
    KeyForm form;
    std::string_view defaultText;
    // The reader's buffer, terminator included (a limit of 41 reads at most
    // 40 characters). For Binary keys, the size of the block.
    std::size_t limit;
};

namespace keys {
// Placements of the programs' windows.
inline constexpr ProfileKey ClockPos{kProfileApp, "ClockPos", KeyForm::Placement, "1 2", 512};
inline constexpr ProfileKey CalenPos{kProfileApp, "CalenPos", KeyForm::Placement, "1 2", 512};
inline constexpr ProfileKey MonthPos{kProfileApp, "MonthPos", KeyForm::Placement, "96 0", 512};
inline constexpr ProfileKey DiaryPos{kProfileApp, "DiaryPos", KeyForm::Placement, "198 30", 512};
inline constexpr ProfileKey NotePos{kProfileApp, "NotePos", KeyForm::Placement, "34 50", 512};
inline constexpr ProfileKey ToDoPos{kProfileApp, "ToDoPos", KeyForm::Placement, "10 50", 512};
inline constexpr ProfileKey CustPos{kProfileApp, "CustPos", KeyForm::Placement, "24 64", 512};
inline constexpr ProfileKey MBasePos{kProfileApp, "MBasePos", KeyForm::Placement, "18 69", 512};
inline constexpr ProfileKey UtilsPos{kProfileApp, "UtilsPos", KeyForm::Placement, "200 100", 512};
inline constexpr ProfileKey VDiaryPos{kProfileApp, "VDiaryPos", KeyForm::Placement, "10 30", 512};
inline constexpr ProfileKey VToDoPos{kProfileApp, "VToDoPos", KeyForm::Placement, "10 30", 512};
inline constexpr ProfileKey SpreadPos{kProfileApp, "SpreadPos", KeyForm::Placement, "12 10", 512};
inline constexpr ProfileKey CalcPos{kProfileApp, "CalcPos", KeyForm::Placement, "179 60", 512};

// Ten alarm entries of 38 bytes.
inline constexpr ProfileKey Alarms{kProfileApp, "Alarms", KeyForm::Binary, "", 380};

inline constexpr ProfileKey ClockHed{kProfileApp, "ClockHed", KeyForm::Text, "2739485858", 41};
// The main program's buffer; the other programs pass their own limit.
inline constexpr ProfileKey Colours{kProfileApp, "Colours", KeyForm::Text, "Rubbish", 512};

inline constexpr ProfileKey PrtLines{kProfileApp, "PrtLines", KeyForm::Integer, "60", 100};
inline constexpr ProfileKey PrtLines2{kProfileApp, "PrtLines2", KeyForm::Integer, "60", 100};
// The customiser stores up to 100 characters as typed: the readers take
// all 100 (a buffer of 100 would cut the last digit off a full text and
// send another byte to the printer).
inline constexpr std::size_t kControlStringBuffer = 101;
inline constexpr ProfileKey PrintStr1{kProfileApp, "PrintStr1", KeyForm::ByteList, "13 10", kControlStringBuffer};
inline constexpr ProfileKey PrintStr2{kProfileApp, "PrintStr2", KeyForm::ByteList, "13 10", kControlStringBuffer};
inline constexpr ProfileKey PrintStr3{kProfileApp, "PrintStr3", KeyForm::ByteList, "15 13 10", kControlStringBuffer};
inline constexpr ProfileKey PrintStr4{kProfileApp, "PrintStr4", KeyForm::ByteList, "18 13 10", kControlStringBuffer};

inline constexpr ProfileKey ToDoSort{kProfileApp, "ToDoSort", KeyForm::Text, "0330", 5};
inline constexpr ProfileKey ToDoDft{kProfileApp, "ToDoDft", KeyForm::Text, "   ", 4};
inline constexpr ProfileKey DialParm{kProfileApp, "DialParm", KeyForm::Text, "1Dummy", 21};
inline constexpr ProfileKey HangParm{kProfileApp, "HangParm", KeyForm::Text, "HangUp", 20};
inline constexpr ProfileKey DiaryASort{kProfileApp, "DiaryASort", KeyForm::Text, "033", 4};
inline constexpr ProfileKey ToDoASort{kProfileApp, "ToDoASort", KeyForm::Text, "1444", 5};

// The national settings (read only).
inline constexpr ProfileKey iDate{kNationalApp, "iDate", KeyForm::Text, "2", 2};
inline constexpr ProfileKey sDate{kNationalApp, "sDate", KeyForm::Text, "-", 2};
inline constexpr ProfileKey iTime{kNationalApp, "iTime", KeyForm::Text, "1", 2};
inline constexpr ProfileKey sTime{kNationalApp, "sTime", KeyForm::Text, ":", 2};
inline constexpr ProfileKey s1159{kNationalApp, "s1159", KeyForm::Text, "am", 4};
inline constexpr ProfileKey s2359{kNationalApp, "s2359", KeyForm::Text, "pm", 4};
}  // namespace keys

// The customiser reads ClockPos with this default (never a saved placement).
inline constexpr std::string_view kClockPosCustomiserDefault = "Junk";

// Every key above, for look-up by name.
inline constexpr std::array kAllProfileKeys{
    keys::ClockPos,  keys::CalenPos,  keys::MonthPos,   keys::DiaryPos,  keys::NotePos,  keys::ToDoPos,
    keys::CustPos,   keys::MBasePos,  keys::UtilsPos,   keys::VDiaryPos, keys::VToDoPos, keys::SpreadPos,
    keys::CalcPos,   keys::Alarms,    keys::ClockHed,   keys::Colours,   keys::PrtLines, keys::PrtLines2,
    keys::PrintStr1, keys::PrintStr2, keys::PrintStr3,  keys::PrintStr4, keys::ToDoSort, keys::ToDoDft,
    keys::DialParm,  keys::HangParm,  keys::DiaryASort, keys::ToDoASort, keys::iDate,    keys::sDate,
    keys::iTime,     keys::sTime,     keys::s1159,      keys::s2359,
};

// The key of that application and name, or null.
const ProfileKey* findProfileKey(std::string_view app, std::string_view name);

}  // namespace foundation
