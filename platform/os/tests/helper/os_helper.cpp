// A second process for the OS services' tests: writes and reads profile
// values, holds a data file open, tries to open one, and records how it
// was started, and holds a desktop icon place.
#include "platform/core/error.h"
#include "platform/os/file.h"
#include "platform/os/icon_places.h"
#include "platform/os/profile.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

// Runs one command per process and reports through the exit status and standard output. The first
// argument picks the command and the argument count must fit it; anything else ends in the usage
// text and status 2. Commands that hold something announce it with one line and then wait for the
// end of standard input, so a parent process knows when the hold begins and decides when it ends.
int usage()
{
    std::fprintf(stderr,
                 "usage: kestrel_os_helper write PROFILE APP KEY VALUE\n"
                 "       kestrel_os_helper read PROFILE APP KEY\n"
                 "       kestrel_os_helper hammer PROFILE APP PREFIX COUNT\n"
                 "       kestrel_os_helper hold NAME   (until standard input ends)\n"
                 "       kestrel_os_helper open NAME   (exit 0 opened, 3 refused, 4 other)\n"
                 "       kestrel_os_helper record FILE ARGS...\n"
                 "       kestrel_os_helper icon PROFILE X Y   (holds an icon there until standard input ends)\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return usage();
    std::string command = argv[1];
    if (command == "write" && argc == 6) {
        platform::profile::setPath(argv[2]);
        return platform::profile::writeString(argv[3], argv[4], std::string_view(argv[5])) ? 0 : 1;
    }
    if (command == "read" && argc == 5) {
        platform::profile::setPath(argv[2]);
        auto value = platform::profile::queryString(argv[3], argv[4]);
        // A missing value gives status 1 and no output, which keeps it apart from an empty value
        // with status 0.
        if (!value)
            return 1;
        // Written by length with no newline added, so the reader gets exactly the stored bytes.
        std::fwrite(value->data(), 1, value->size(), stdout);
        return 0;
    }
    if (command == "hammer" && argc == 6) {
        platform::profile::setPath(argv[2]);
        int count = std::atoi(argv[5]);
        // Each key gets a value that can be computed from its number: with prefix K and count 3 it
        // writes K0=0, K1=7 and K2=14. The first failed write ends the run.
        for (int i = 0; i < count; ++i) {
            std::string key = std::string(argv[4]) + std::to_string(i);
            if (!platform::profile::writeString(argv[3], key, std::to_string(i * 7))) {
                std::fprintf(stderr, "%s\n", platform::takeLastError().value_or("?").c_str());
                return 1;
            }
        }
        return 0;
    }
    if (command == "hold" && argc == 3) {
        platform::File file;
        if (file.open(argv[2], platform::OpenMode::OpenOrCreate, platform::Access::ReadWrite) !=
            platform::FileStatus::Ok)
            return 1;
        std::printf("held\n");
        // Output to a pipe is buffered, so without the flush a parent waiting for this line would
        // not see it while the helper waits in turn for its input to end.
        std::fflush(stdout);
        char c;
        // What is read is ignored; only the end of input or an error ends the wait. The file goes
        // out of scope on return.
        while (::read(0, &c, 1) > 0) {}
        return 0;
    }
    if (command == "icon" && argc == 5) {
        platform::profile::setPath(argv[2]);
        platform::icon_places::hold(1, {std::atoi(argv[3]), std::atoi(argv[4])});
        std::printf("icon\n");
        std::fflush(stdout);
        char c;
        while (::read(0, &c, 1) > 0) {}
        return 0;  // ends without giving the place back, as a program that is killed
    }
    if (command == "open" && argc == 3) {
        platform::File file;
        // A refusal has a status of its own so that a caller can tell a held file from other
        // failures.
        switch (file.open(argv[2], platform::OpenMode::OpenOrCreate, platform::Access::ReadWrite)) {
        case platform::FileStatus::Ok: return 0;
        case platform::FileStatus::AccessDenied: return 3;
        default: return 4;
        }
    }
    if (command == "record" && argc >= 3) {
        // Written to a temporary name first so the test never reads half.
        std::string temp = std::string(argv[2]) + ".part";
        FILE* out = std::fopen(temp.c_str(), "w");
        if (!out)
            return 1;
        char cwd[4096] = "";
        // The buffer's contents are undefined after a failed getcwd, so it is made empty again.
        if (!::getcwd(cwd, sizeof cwd))
            cwd[0] = 0;
        std::fprintf(out, "cwd=%s\n", cwd);
        // The brackets make empty arguments and spaces at either end visible.
        for (int i = 3; i < argc; ++i)
            std::fprintf(out, "arg=[%s]\n", argv[i]);
        const char* marker = std::getenv("KESTREL_TEST_MARKER");
        std::fprintf(out, "env=%s\n", marker ? marker : "");
        // Closing writes out the buffered text, so it has to come before the rename that makes the
        // record visible.
        std::fclose(out);
        return std::rename(temp.c_str(), argv[2]) == 0 ? 0 : 1;
    }
    return usage();
}
