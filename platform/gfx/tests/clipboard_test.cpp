// Clipboard text through the code page table.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <string>

#include "platform/gfx/clipboard.h"

namespace {

void ensureWindowSystem()
{
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "platform_gfx_tests";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);  // lives for the whole test program
}

}  // namespace

TEST(Clipboard, EveryByteSurvivesARoundTrip)
{
    ensureWindowSystem();
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    ASSERT_TRUE(platform::clipboard::setText(all));
    const auto back = platform::clipboard::text();
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, all);
}

TEST(Clipboard, SuiteTextAndEmptyClipboard)
{
    ensureWindowSystem();
    const std::string diary = "KestrelD 09:30 \xFE"
                              "b sail \x81"
                              "ber \xB0\xB1\r\n";
    ASSERT_TRUE(platform::clipboard::setText(diary));
    EXPECT_EQ(platform::clipboard::text().value_or(""), diary);
    ASSERT_TRUE(platform::clipboard::clear());
    EXPECT_FALSE(platform::clipboard::text().has_value());
    // Text put there by another program: characters outside the code page
    // read as "?".
    QGuiApplication::clipboard()->setText(QString::fromUtf8("caf\xC3\xA9 \xE2\x82\xAC"));
    EXPECT_EQ(platform::clipboard::text().value_or(""), "caf\x82 ?");
}
