// What the sheet window's tests share: a fixture with a session, scripted
// dialogs and the window, and read-back of cells and the input line.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "minispread/window/sheet_window.h"
#include "platform/gfx/colour.h"
#include "platform/testing/dialog_script.h"
#include "platform/testing/session.h"

namespace minispread::testing {

// The fixture opens a fresh sheet window before each test, sends it keys through the session and
// reads the outcome back from the window's sheet and input line. Those two are reached through
// free functions, not through the handles in the fixture. Text comes back with its filling blanks,
// so pad builds the expected strings at full width.
inline std::string pad(std::string_view text, std::size_t width)
{
    std::string s(text);
    s.resize(width, ' ');
    return s;
}

// A file that cannot be opened gives an empty string, the same as an empty file.
inline std::string readFile(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void writeFile(const std::filesystem::path& p, std::string_view bytes)
{
    // Opening for output empties an existing file first, so the bytes replace its old content.
    std::ofstream out(p, std::ios::binary);
    out << bytes;
}

class SheetWindowTest : public ::testing::Test {
protected:
    void SetUp() override { open({}); }

    void open(const StartOptions& options)
    {
        w = createSheetWindow(options);
        // A failed ASSERT leaves only this function, so a test that calls open itself would carry
        // on after it.
        ASSERT_TRUE(w.frame);
        s.pump();
    }

    std::string value(int column, int row) const { return std::string(windowSheet().cell(column, row).value()); }
    std::string formula(int column, int row) const { return std::string(windowSheet().cell(column, row).formula()); }
    std::string line() const { return std::string(windowInputLine().text()); }
    int cursor() const { return windowInputLine().cursor(); }
    InputMode mode() const { return windowInputLine().mode(); }
    int currentColumn() const { return windowSheet().currentColumn(); }
    int currentRow() const { return windowSheet().currentRow(); }

    void press(platform::VirtualKey key, platform::testing::Modifiers mods = {}, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            s.key(key, mods);
    }

    // Members are built in this order and destroyed in reverse, so the session exists before the
    // dialog script and outlives it.
    platform::testing::Session s;
    platform::testing::DialogScript dialogs;
    SheetWindow w;
};

}  // namespace minispread::testing
