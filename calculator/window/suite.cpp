// The calculator's use of the suite's shared routines: settings from the
// profile, the panels, placement, the graphics font and report output.
#include "calculator/window/suite.h"

#include <cstdio>

#include "foundation/settings/national_formats.h"
#include "foundation/settings/profile_keys.h"
#include "platform/core/error.h"
#include "platform/core/strings.h"
#include "platform/dialog/controls.h"
#include "platform/dialog/dialog.h"
#include "platform/dialog/message_box.h"
#include "platform/gfx/font.h"
#include "platform/gfx/presentation_space.h"
#include "platform/os/devices.h"
#include "platform/os/file.h"
#include "platform/os/sound.h"
#include "platform/win/frame.h"
#include "platform/win/window.h"

namespace calculator::suite {

namespace {

// Turns profile settings, string resources and report text into what the calculator window shows,
// stores or prints. Messages are joined from consecutive string resources and shown in a box,
// while errors carry the platform's own error text. The window placement goes through the single
// profile entry CalcPos, which is read again before each save so that an older icon position can
// survive. Reports are assembled in memory first and then sent whole to either the printer or the
// spool file.
constexpr int kVersionStatic = 283;
constexpr const char* kVersion = "1.21";
// Limits one loaded piece, not the whole message: a longer text is spread over consecutive string
// ids.
constexpr std::size_t kPieceLimit = 255;
constexpr int kPrintOpenError = 709;
constexpr std::string_view kPrintOpenCaption = "Kestrel";
constexpr std::string_view kSpoolFile = "KSTSPOOL.$$$";
constexpr std::string_view kPrinter = "LPT1";
constexpr std::string_view kFontMissing =
    "Please place KESTREL.DLL in a Library named in LIBPATH entry in CONFIG.SYS";
constexpr int kGraphicsFontId = 29;
constexpr std::string_view kGraphicsFontName = "PMAlarm";
constexpr std::string_view kGraphicsFacePrefix = "KSTFont";
constexpr char kEndOfFile = '\x1A';

// Appends strings firstId, firstId + 1 and so on. The loop ends at an id that does not load, at an
// empty piece, or after a piece that does not end in a blank. The joining blank stays in the text,
// so "one " followed by "two" gives "one two".
std::string joinedMessage(int firstId) {
    std::string text;
    for (int id = firstId;; ++id) {
        auto piece = platform::loadString(id, kPieceLimit);
        if (!piece) break;
        text += *piece;
        // The empty test must come first, since back() may not be called on an empty string.
        if (piece->empty() || piece->back() != ' ') break;
    }
    // Runs after joining, so a line break mark works at any place in any piece.
    for (char& c : text) {
        if (c == '^') c = '\n';
    }
    return text;
}

// Without an owner the desktop owns the box.
void showMessage(platform::Hwnd owner, int firstId, std::string_view caption, const platform::MessageBoxStyle& style) {
    platform::messageBox(owner ? owner : platform::kDesktop, joinedMessage(firstId), caption, style);
}

}  // namespace

Settings readSettings() {
    Settings s;
    s.colours = foundation::readColours(foundation::kColourRulesCalculator);
    s.print = foundation::readPrintSettings();
    s.timeSeparator = foundation::readNationalFormats().timeSeparator;
    return s;
}

void messagePanel(platform::Hwnd owner, int firstId, std::string_view caption) {
    showMessage(owner, firstId, caption, {platform::MessageBoxButtons::Enter, platform::MessageBoxIcon::None});
}

// The message is completed, error text included, before the alarm sounds and the box opens. With
// no error recorded a fixed text stands in, so the part after the dash is never left out.
void errorPanel(platform::Hwnd owner, std::string_view text) {
    std::string message(text);
    message += " - ";
    const auto info = platform::takeLastError();
    message += info ? *info : std::string("Error Info Block is Empty");
    platform::alarm(platform::AlarmKind::Error);
    platform::messageBox(owner ? owner : platform::kDesktop, message, "E R R O R",
                         {platform::MessageBoxButtons::Ok, platform::MessageBoxIcon::Stop});
}

void aboutPanel(platform::Hwnd owner, int dialogId) {
    platform::dialogBox(owner, dialogId,
                        [](platform::Hwnd dlg, platform::Msg msg, platform::MParam mp1,
                           platform::MParam mp2) -> platform::MResult {
                            // The version is filled in while the dialog is being set up. The
                            // message still goes on to the default procedure afterwards, like the
                            // others.
                            if (msg == platform::Msg::InitDialog) {
                                char version[32];
                                // At most four characters of the version are copied, so a longer
                                // one such as "1.215" would show as "1.21".
                                std::snprintf(version, sizeof version, "Version %.4s", kVersion);
                                platform::setItemText(dlg, kVersionStatic, version);
                            }
                            return platform::defaultDialogProc(dlg, msg, mp1, mp2);
                        });
}

foundation::WindowPlacement restorePlacement() {
    foundation::WindowPlacement p;
    // The result of the scan is not looked at: fields it leaves alone keep the defaults of
    // WindowPlacement.
    foundation::scanPlacement(foundation::readProfileText(foundation::keys::CalcPos), p);
    return p;
}

bool savePlacement(platform::Hwnd frame, bool minimised) {
    // The stored icon position stays unless the frame has one of its own.
    foundation::WindowPlacement p;
    foundation::scanPlacement(foundation::readProfileText(foundation::keys::CalcPos, "1 2"), p);
    // A minimised frame is asked for the position it will be restored to instead of its current
    // one. If no position is available the function returns before writing, and the stored entry
    // stays as it was.
    const auto pos = minimised ? platform::restorePosition(frame) : platform::windowPos(frame);
    if (!pos) return false;
    p.x = pos->x;
    p.y = pos->y;
    p.cx = pos->cx;
    p.cy = pos->cy;
    const platform::Point icon = platform::iconPosition(frame);
    // An x of -1 means the frame has no icon position. With "100 120 215 300 40 8" stored, the 40
    // and 8 are then written back while the first four numbers are replaced.
    if (icon.x != -1) {
        p.iconX = icon.x;
        p.iconY = icon.y;
    }
    return foundation::writeProfileText(foundation::keys::CalcPos, foundation::formatPlacement(p));
}

bool selectSuiteFont(platform::Hwnd owner, platform::gfx::PresentationSpace& ps) {
    namespace gfx = platform::gfx;
    if (gfx::loadGraphicsFont()) {
        for (const auto& m : gfx::queryFonts(kGraphicsFacePrefix)) {
            // The prefix is checked again here, so a face with another name is skipped whatever
            // the query returned.
            if (m.faceName.compare(0, kGraphicsFacePrefix.size(), kGraphicsFacePrefix) != 0) continue;
            if (ps.createLogicalFont(kGraphicsFontId, kGraphicsFontName, gfx::FontAttributes::fromMetrics(m))) {
                return ps.selectFont(kGraphicsFontId);
            }
            // Only the first matching face is tried. If no logical font can be made from it,
            // control falls through to the error panel.
            break;
        }
    }
    errorPanel(owner, kFontMissing);
    return false;
}

std::string pageHeader(std::string_view title, int w, const platform::DateTime& when, std::string_view timeSeparator,
                       std::string_view monthName) {
    // Copies are needed because "%s" reads up to a terminating zero, which a string_view does not
    // promise.
    const std::string sep(timeSeparator);
    const std::string month(monthName);
    const std::string name(title);
    char text[200];
    std::snprintf(text, sizeof text, "%s - Printed at %02d%s%02d%s%02d on %2d %s %4d", name.c_str(), when.hour,
                  sep.c_str(), when.minute, sep.c_str(), when.second, when.day, month.c_str(), when.year);
    std::string middle(text);
    // Pads a short text and cuts a long one to w + 1 characters. With the border, the blank and
    // the line end that makes w + 6 bytes, the same as the bar lines: for w = 72 all three are 78
    // bytes long.
    middle.resize(w + 1, ' ');  // the rest of the line is blank
    const std::string bar(w + 2, '\xC4');
    return "\xDA" + bar + "\xBF\r\n" + "\xB3 " + middle + "\xB3\r\n" + "\xC0" + bar + "\xD9\r\n";
}

bool writeReport(platform::Hwnd owner, Destination destination, const Settings& settings, std::string_view body) {
    const auto& control = settings.print.control;
    std::string bytes(control.widePrologue.view());
    bytes += body;
    bytes += control.wideEpilogue.view();
    // Returns false after showing the message, so both destinations can leave with one statement
    // when opening fails.
    auto failed = [owner] {
        showMessage(owner, kPrintOpenError, kPrintOpenCaption,
                    {platform::MessageBoxButtons::Enter, platform::MessageBoxIcon::Warning});
        return false;
    };
    if (destination == Destination::Printer) {
        platform::PrintJob job;
        if (job.open(kPrinter) != platform::DeviceStatus::Ok) return failed();
        job.write(bytes);
        return job.close() == platform::DeviceStatus::Ok;
    }
    platform::File file;
    if (file.open(kSpoolFile, platform::OpenMode::OpenOrCreate, platform::Access::ReadWrite) !=
        platform::FileStatus::Ok) {
        return failed();
    }
    // Output is always appended; a closing end-of-file mark is written over.
    std::int64_t at = file.size();
    // An empty file has no last byte, and seeking to -1 is avoided. A 100-byte file ending in the
    // mark is written from offset 99, any other from offset 100.
    if (at > 0) {
        char last = 0;
        file.seek(at - 1);
        if (file.read(&last, 1) == 1 && last == kEndOfFile) --at;
    }
    // Needed in every case, because reading the last byte has moved the file position.
    file.seek(at);
    file.write(bytes);
    return file.close();
}

}  // namespace calculator::suite
