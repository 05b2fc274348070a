// The calculator's use of the suite's shared routines: settings read from
// the profile, the panels, placement, the graphics font and report output.
#include "calculator/window/suite.h"

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "platform/core/error.h"
#include "platform/core/strings.h"
#include "platform/dialog/controls.h"
#include "platform/dialog/dialog.h"
#include "platform/dialog/message_box.h"
#include "platform/gfx/font.h"
#include "platform/gfx/presentation_space.h"
#include "platform/os/devices.h"
#include "platform/os/file.h"
#include "platform/os/profile.h"
#include "platform/os/sound.h"
#include "platform/win/frame.h"
#include "platform/win/window.h"

namespace calculator::suite {

namespace {

constexpr std::string_view kApp = "Kestrel";
constexpr std::string_view kNational = "PM_National";
constexpr int kVersionStatic = 283;
constexpr const char* kVersion = "1.21";
constexpr int kPiecesLimit = 255;
constexpr int kPrintOpenError = 709;
constexpr std::string_view kFontMissing =
    "Please place KESTREL.DLL in a Library named in LIBPATH entry in CONFIG.SYS";
constexpr int kGraphicsFontId = 29;
constexpr std::string_view kGraphicsFontName = "PMAlarm";
constexpr std::string_view kGraphicsFacePrefix = "KSTFont";
constexpr char kEndOfFile = '\x1A';

// Defaults of the ColourSlots the calculator draws with.
struct ColourDefault {
    int field;
    int colour;
};
constexpr ColourDefault kColourDefaults[] = {
    {kWindowBackground, 10}, {kPanelEdges, -1},     {kPanelFaces, 8},      {kInputAreaBackground, 15},
    {kInputAreaText, -1},    {kButtonText, -2},     {kNumericButtons, 15}, {kFunctionButtons, 8},
    {kMemoryButtons, 11},    {kFlashBackground, -2}, {kFlashText, -1},     {kTallyRollText, 11},
};

std::string profileText(std::string_view app, std::string_view key, std::string_view defaultText) {
    auto v = platform::profile::queryString(app, key);
    return v ? *v : std::string(defaultText);
}

// Reads up to `count` leading integers of `text` into `out`; returns how
// many were read (the scan stops at the first field it cannot read).
int scanIntegers(const std::string& text, int* out, int count) {
    const char* p = text.c_str();
    int n = 0;
    while (n < count) {
        char* end = nullptr;
        const long v = std::strtol(p, &end, 10);
        if (end == p) break;
        out[n++] = static_cast<int>(v);
        p = end;
    }
    return n;
}

// A printer control string: every run of non-blanks is one byte.
std::string controlBytes(const std::string& text) {
    std::string bytes;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ') ++i;
        if (i >= text.size()) break;
        const std::size_t start = i;
        while (i < text.size() && text[i] != ' ') ++i;
        bytes.push_back(static_cast<char>(std::atoi(text.substr(start, i - start).c_str()) & 0xFF));
    }
    return bytes;
}

std::string joinedMessage(int firstId) {
    std::string text;
    for (int id = firstId;; ++id) {
        auto piece = platform::loadString(id, kPiecesLimit);
        if (!piece) break;
        text += *piece;
        if (piece->empty() || piece->back() != ' ') break;
    }
    for (char& c : text) {
        if (c == '^') c = '\n';
    }
    return text;
}

}  // namespace

Settings readSettings() {
    Settings s;
    for (const auto& d : kColourDefaults) s.colours[d.field] = d.colour;
    std::array<int, kColourFields> fields{};
    const std::string colours = profileText(kApp, "Colours", "Rubbish");
    if (colours.size() > 10) {
        const int read = scanIntegers(colours, fields.data(), kColourFields);
        for (int i = 0; i < read; ++i) {
            if (platform::gfx::validColour(fields[i]) || i + 1 == 36) s.colours[i + 1] = fields[i];
        }
    }
    int lines = 60;
    if (scanIntegers(profileText(kApp, "PrtLines", "60"), &lines, 1) == 1) s.linesPerPage = lines;
    s.prologue = controlBytes(profileText(kApp, "PrintStr3", "15 13 10"));
    s.epilogue = controlBytes(profileText(kApp, "PrintStr4", "18 13 10"));
    const std::string sep = profileText(kNational, "sTime", ":");
    s.timeSeparator = sep.substr(0, 1);
    return s;
}

int messagePanel(platform::Hwnd owner, int firstId, std::string_view caption) {
    const platform::MessageBoxStyle style{platform::MessageBoxButtons::Enter, platform::MessageBoxIcon::None};
    return static_cast<int>(platform::messageBox(owner, joinedMessage(firstId), caption, style));
}

void errorPanel(platform::Hwnd owner, std::string_view text) {
    std::string message(text);
    message += " - ";
    const auto info = platform::takeLastError();
    message += info ? *info : std::string("Error Info Block is Empty");
    platform::alarm(platform::AlarmKind::Error);
    const platform::MessageBoxStyle style{platform::MessageBoxButtons::Ok, platform::MessageBoxIcon::Stop};
    platform::messageBox(owner ? owner : platform::kDesktop, message, "E R R O R", style);
}

void aboutPanel(platform::Hwnd owner, int dialogId) {
    platform::dialogBox(owner, dialogId, [](platform::Hwnd dlg, platform::Msg msg, platform::MParam mp1,
                                            platform::MParam mp2) -> platform::MResult {
        if (msg == platform::Msg::InitDialog) {
            char version[32];
            std::snprintf(version, sizeof version, "Version %.4s", kVersion);
            platform::setItemText(dlg, kVersionStatic, version);
        }
        return platform::defaultDialogProc(dlg, msg, mp1, mp2);
    });
}

Placement restorePlacement(std::string_view key, std::string_view defaultText) {
    Placement p;
    const std::string text = profileText(kApp, key, defaultText);
    p.saved = text.size() > 10;
    int values[6] = {p.x, p.y, p.cx, p.cy, p.iconX, p.iconY};
    scanIntegers(text, values, 6);
    p.x = values[0];
    p.y = values[1];
    p.cx = values[2];
    p.cy = values[3];
    p.iconX = values[4];
    p.iconY = values[5];
    return p;
}

bool savePlacement(platform::Hwnd frame, bool minimised, std::string_view key) {
    Placement p = restorePlacement(key, "1 2");
    const auto pos = minimised ? platform::restorePosition(frame) : platform::windowPos(frame);
    if (!pos) return false;
    p.x = pos->x;
    p.y = pos->y;
    p.cx = pos->cx;
    p.cy = pos->cy;
    const platform::Point icon = platform::iconPosition(frame);
    if (icon.x != -1) {
        p.iconX = icon.x;
        p.iconY = icon.y;
    }
    char text[96];
    std::snprintf(text, sizeof text, "%d %d %d %d %d %d", p.x, p.y, p.cx, p.cy, p.iconX, p.iconY);
    return platform::profile::writeString(kApp, key, std::string_view(text));
}

bool selectSuiteFont(platform::Hwnd owner, platform::gfx::PresentationSpace& ps) {
    namespace gfx = platform::gfx;
    if (!gfx::loadGraphicsFont()) {
        errorPanel(owner, kFontMissing);
        return false;
    }
    const auto faces = gfx::queryFonts(kGraphicsFacePrefix);
    for (const auto& m : faces) {
        if (m.faceName.compare(0, kGraphicsFacePrefix.size(), kGraphicsFacePrefix) != 0) continue;
        if (!ps.createLogicalFont(kGraphicsFontId, kGraphicsFontName, gfx::FontAttributes::fromMetrics(m))) break;
        return ps.selectFont(kGraphicsFontId);
    }
    errorPanel(owner, kFontMissing);
    return false;
}

bool writeReport(platform::Hwnd owner, std::string_view destination, std::string_view bytes) {
    auto failed = [owner] {
        const platform::MessageBoxStyle style{platform::MessageBoxButtons::Enter, platform::MessageBoxIcon::Warning};
        platform::messageBox(owner, joinedMessage(kPrintOpenError), "Kestrel", style);
        return false;
    };
    if (platform::isPrinterName(destination)) {
        platform::PrintJob job;
        if (job.open(destination) != platform::DeviceStatus::Ok) return failed();
        job.write(bytes);
        return job.close() == platform::DeviceStatus::Ok;
    }
    platform::File file;
    if (file.open(destination, platform::OpenMode::OpenOrCreate, platform::Access::ReadWrite) !=
        platform::FileStatus::Ok) {
        return failed();
    }
    // Output is always appended; a closing end-of-file mark is written over.
    std::int64_t at = file.size();
    if (at > 0) {
        char last = 0;
        file.seek(at - 1);
        if (file.read(&last, 1) == 1 && last == kEndOfFile) --at;
    }
    file.seek(at);
    file.write(bytes);
    return file.close();
}

}  // namespace calculator::suite
