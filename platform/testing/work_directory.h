// A temporary working directory for tests of plain code (the engines): made
// and entered on construction with the profile pointed at a file in it,
// left and removed on destruction. Header only, no window system.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "platform/os/profile.h"

namespace platform::testing {

class WorkDirectory {
public:
    explicit WorkDirectory(std::string_view prefix = "kestrel-test") : m_previous(std::filesystem::current_path())
    {
        std::string pattern = "/tmp/" + std::string(prefix) + "-XXXXXX";
        if (!mkdtemp(pattern.data()))
            throw std::filesystem::filesystem_error("mkdtemp", std::make_error_code(std::errc::io_error));
        m_path = pattern;
        std::filesystem::current_path(m_path);
        platform::profile::setPath((m_path / "profile.ini").string());
    }
    ~WorkDirectory()
    {
        std::error_code ec;
        std::filesystem::current_path(m_previous, ec);
        platform::profile::setPath("");
        std::filesystem::remove_all(m_path, ec);
    }
    WorkDirectory(const WorkDirectory&) = delete;
    WorkDirectory& operator=(const WorkDirectory&) = delete;

    const std::filesystem::path& path() const { return m_path; }

    // The bytes of a file of the directory ("" when it is missing).
    static std::string read(const std::filesystem::path& name)
    {
        std::ifstream in(name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static void write(const std::filesystem::path& name, std::string_view bytes)
    {
        std::ofstream(name, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

private:
    std::filesystem::path m_previous;
    std::filesystem::path m_path;
};

}  // namespace platform::testing
