// Every program answers --help and --version on its own, without a display,
// and the suite's manual pages and AppStream description are whole.
#include "smoke/run_process.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

// Runs each listed program twice as a separate process, with --version and then --help, and
// compares the exit status and the opening words of its output. A second test hands the AppStream
// file to an external validator and is skipped when the validator's path is empty. Both go through
// smoke::runToEnd, which puts its capture files in the same temporary directory the program runs
// in.
const std::vector<std::pair<std::string, std::string>> kPrograms = {KESTREL_SMOKE_PROGRAM_PATHS};

TEST(InfoOptionsSmoke, EveryProgramAnswersHelpAndVersionWithoutADisplay)
{
    // One directory serves all the launches and fills with capture-N.out and capture-N.err files,
    // so the check after the runs looks for KESTREL in the names, not for an empty directory.
    smoke::TempDir dir;
    for (const auto& [name, path] : kPrograms) {
        SCOPED_TRACE(name);
        smoke::Launch launch{
            path, {"--version"}, dir.path(), {{"DISPLAY", std::nullopt}, {"QT_QPA_PLATFORM", std::nullopt}}};
        smoke::Finished version = smoke::runToEnd(launch, dir.path(), std::chrono::seconds(20));
        EXPECT_TRUE(version.ending.exited && version.ending.exitCode == 0)
            << version.ending.describe() << version.errors;
        // rfind from position 0 can match only at the start, so this is a prefix test: a program
        // named kscards must open with "kscards (Kestrel) ".
        EXPECT_EQ(version.output.rfind(name + " (Kestrel) ", 0), 0u) << version.output;
        launch.arguments = {"--help"};
        smoke::Finished help = smoke::runToEnd(launch, dir.path(), std::chrono::seconds(20));
        EXPECT_TRUE(help.ending.exited && help.ending.exitCode == 0) << help.ending.describe() << help.errors;
        EXPECT_EQ(help.output.rfind("Usage: " + name, 0), 0u) << help.output;
        // Nothing was written where it ran.
        for (const auto& e : std::filesystem::directory_iterator(dir.path()))
            EXPECT_EQ(e.path().filename().string().find("KESTREL"), std::string::npos) << e.path();
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(KESTREL_SMOKE_SOURCE_DIR) / "man" / (name + ".1")))
            << "no manual page";
    }
}

TEST(InfoOptionsSmoke, TheAppStreamDescriptionIsValid)
{
    const std::string validator = KESTREL_SMOKE_APPSTREAM_VALIDATE;
    if (validator.empty())
        GTEST_SKIP() << "appstreamcli is not installed";
    smoke::TempDir dir;
    const std::string file =
        std::string(KESTREL_SMOKE_SOURCE_DIR) + "/resources/desktop/metainfo/io.github.kestrel.Kestrel.metainfo.xml";
    smoke::Finished f = smoke::runToEnd({validator, {"validate", "--no-net", file}, dir.path(), {}}, dir.path(),
                                        std::chrono::seconds(60));
    EXPECT_TRUE(f.ending.exited && f.ending.exitCode == 0) << f.output << f.errors;
}

}  // namespace
