// What the utilities' window tests share: a fixture with a session,
// scripted dialogs and the main window, archive files written into the
// session's directory, and read-back of files and the viewers.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/testing/dialog_script.h"
#include "platform/testing/session.h"
#include "utilities/archive/tests/archive_fixtures.h"
#include "utilities/window/utils_window.h"

namespace utilities::testing {

inline std::string readFile(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void writeFile(const std::filesystem::path& p, std::string_view bytes)
{
    std::ofstream out(p, std::ios::binary);
    out << bytes;
}

class UtilsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        w = createUtilsWindow();
        ASSERT_TRUE(w.frame);
        s.pump();
    }

    std::filesystem::path file(std::string_view name) const { return s.directory() / std::string(name); }
    bool exists(std::string_view name) const { return std::filesystem::exists(file(name)); }

    ViewerProbe viewer(ArchiveKind kind) const { return viewerProbe(kind); }
    // Opens a viewer from the main window's button and returns it.
    ViewerProbe open(ArchiveKind kind)
    {
        s.command(w.client, kind == ArchiveKind::Diary ? kCmdDiaryViewer : kCmdToDoViewer,
                  platform::CommandSource::PushButton);
        return viewer(kind);
    }

    platform::testing::Session s;
    platform::testing::DialogScript dialogs;
    UtilsWindow w;
};

}  // namespace utilities::testing
