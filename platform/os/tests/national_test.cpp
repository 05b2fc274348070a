// National conventions from the locale: "PM_National" values the profile
// does not hold, and the collating table.
#include "os_test_support.h"

#include "platform/os/national.h"
#include "platform/os/profile.h"

#include <cstdlib>
#include <sys/wait.h>

using namespace platform;

// The C library keeps a copy of LOCPATH from every locale it opens while
// LOCPATH is set (as these tests set it); that is its own, not ours, and
// is not reported by the leak checker of a sanitizer build.
extern "C" const char* __lsan_default_suppressions() { return "leak:__argz_add_sep\n"; }

namespace {

// Runs `body` with LC_ALL (and LOCPATH) set, restoring both afterwards.
class LocaleScope {
public:
    LocaleScope(const std::string& name, const std::string& path = {})
    {
        save("LC_ALL", m_all);
        save("LOCPATH", m_path);
        ::setenv("LC_ALL", name.c_str(), 1);
        if (!path.empty())
            ::setenv("LOCPATH", path.c_str(), 1);
    }
    ~LocaleScope()
    {
        restore("LC_ALL", m_all);
        restore("LOCPATH", m_path);
    }

private:
    static void save(const char* var, std::optional<std::string>& slot)
    {
        if (const char* v = std::getenv(var))
            slot = v;
    }
    static void restore(const char* var, const std::optional<std::string>& slot)
    {
        if (slot)
            ::setenv(var, slot->c_str(), 1);
        else
            ::unsetenv(var);
    }
    std::optional<std::string> m_all, m_path;
};

TEST(CollatingTable, CLocaleFoldsCaseAndAccentsInCodePointOrder)
{
    const national::CollatingTable t = national::buildCollatingTable("C");
    // Each group shares one weight.
    const std::vector<std::vector<unsigned char>> same = {
        {'A', 'a', 0x84 /* a umlaut */, 0x8E /* A umlaut */, 0xA0 /* a acute */, 0x86, 0x8F /* a ring */},
        {'E', 'e', 0x82 /* e acute */, 0x90 /* E acute */, 0x8A /* e grave */},
        {'C', 'c', 0x87, 0x80 /* c and C cedilla */},
        {'N', 'n', 0xA4, 0xA5 /* n and N tilde */},
        {'Y', 'y', 0x98 /* y umlaut */},
        {0x91, 0x92 /* ae and AE */},
        {0xE4, 0xE5 /* Sigma and sigma */},
    };
    for (const auto& group : same)
        for (unsigned char b : group)
            EXPECT_EQ(t[b], t[group.front()]) << std::hex << int(b);
    // Case-folded ASCII order: letters sit between "@" and "[".
    const unsigned char ascending[] = {0, ' ', '!', '0', '9', '@', 'A', 'b', 'Z', '[', '_', '{', '~'};
    for (std::size_t i = 1; i < sizeof ascending; ++i)
        EXPECT_LT(t[ascending[i - 1]], t[ascending[i]]) << ascending[i];
    // Different letters and different symbols keep different weights.
    EXPECT_NE(t['S'], t[0xE1]);  // sharp s is a letter of its own
    EXPECT_NE(t[0xB3], t[0xBA]);
}

TEST(CollatingTable, CompareWalksTheWeights)
{
    const unsigned char a[] = "M\x81ller ";
    const unsigned char b[] = "MULLER ";
    const unsigned char c[] = "Mullex ";
    ::setenv("LC_ALL", "C", 1);
    EXPECT_EQ(national::collatingCompare(a, b, 7), 0);
    EXPECT_LT(national::collatingCompare(b, c, 7), 0);
    EXPECT_GT(national::collatingCompare(c, a, 7), 0);
    EXPECT_EQ(national::collatingCompare(a, c, 0), 0);
    ::unsetenv("LC_ALL");
}

// Builds the named locales from the system's locale sources into a
// temporary folder; false where the sources or localedef are missing.
bool buildLocales(const std::string& folder, const std::vector<std::string>& names)
{
    for (const std::string& name : names) {
        std::string base = name.substr(0, name.find('.'));
        std::string command = "localedef -i " + base + " -f UTF-8 '" + folder + "/" + name + "' >/dev/null 2>&1";
        int rc = std::system(command.c_str());
        if (rc == -1 || !WIFEXITED(rc) || WEXITSTATUS(rc) > 1)
            return false;
    }
    return true;
}

class NationalLocaleTest : public os_test::TempDirTest {};

TEST_F(NationalLocaleTest, ValuesComeFromTheUsersLocale)
{
    if (!buildLocales(m_dir, {"en_US.UTF-8", "de_DE.UTF-8"}))
        GTEST_SKIP() << "no locale sources to build test locales from";
    struct Case {
        const char* locale;
        const char* iDate;
        const char* sDate;
        const char* iTime;
        const char* sTime;
        std::optional<std::string> s1159, s2359;
    };
    const Case cases[] = {
        {"en_US.UTF-8", "0", "/", "0", ":", "AM", "PM"},
        {"de_DE.UTF-8", "1", ".", "1", ":", std::nullopt, std::nullopt},  // no am/pm texts there
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        LocaleScope scope(c.locale, m_dir);
        EXPECT_EQ(profile::queryString("PM_National", "iDate"), c.iDate);
        EXPECT_EQ(profile::queryString("PM_National", "sDate"), c.sDate);
        EXPECT_EQ(profile::queryString("PM_National", "iTime"), c.iTime);
        EXPECT_EQ(profile::queryString("PM_National", "sTime"), c.sTime);
        EXPECT_EQ(profile::queryString("PM_National", "s1159"), c.s1159);
        EXPECT_EQ(profile::queryString("PM_National", "s2359"), c.s2359);
        EXPECT_EQ(profile::queryString("PM_National", "iCountry"), std::nullopt);
    }
    // A value in the profile wins over the locale.
    LocaleScope scope("en_US.UTF-8", m_dir);
    ASSERT_TRUE(profile::writeString("PM_National", "iDate", "2"));
    EXPECT_EQ(profile::queryString("PM_National", "iDate"), "2");
    // A locale that is not installed gives the built-in defaults.
    LocaleScope missing("xx_YY.UTF-8", m_dir);
    EXPECT_EQ(profile::queryString("PM_National", "sDate"), std::nullopt);
}

TEST_F(NationalLocaleTest, CollationOfARealLocale)
{
    if (!buildLocales(m_dir, {"de_DE.UTF-8"}))
        GTEST_SKIP() << "no locale sources to build test locales from";
    LocaleScope scope("de_DE.UTF-8", m_dir);
    const national::CollatingTable t = national::buildCollatingTable("");
    EXPECT_EQ(t['a'], t['A']);
    EXPECT_EQ(t[0x84], t['A']);  // a umlaut sorts as a
    EXPECT_EQ(t[0x94], t['O']);  // o umlaut sorts as o
    EXPECT_LT(t['A'], t['B']);
    EXPECT_LT(t['9'], t['A']);
    EXPECT_GT(t[0xE1], t['S']);  // sharp s after s, before t
    EXPECT_LT(t[0xE1], t['T']);
}

}  // namespace
