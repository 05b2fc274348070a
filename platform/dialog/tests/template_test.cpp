// The text form of dialog templates: what a template reads as, what is
// refused, and the look-up of the templates a program holds.
#include <gtest/gtest.h>

#include "platform/core/error.h"
#include "platform/dialog/template.h"

namespace {

using platform::ControlKind;
using platform::DialogTemplate;

// One sample covers each control kind together with its style words, so the expected table below
// follows the order of the lines in the text.
TEST(DialogTemplateText, ReadsDialogAndEveryControlKind)
{
    std::vector<DialogTemplate> out;
    // The input starts with a comment line ended by "\r\n" and an empty line. Neither may disturb
    // the parse or count as a control.
    ASSERT_TRUE(platform::parseDialogTemplates("# comment\r\n"
                                               "\n"
                                               "dialog 258 \"OPTIONS\" 10 -20 300 200 titlebar sysmenu border centre\n"
                                               "  button 267 \"~Exit\" 1 2 60 22 default group tabstop\n"
                                               "  radio 316 \"Propagate\" 3 4 5 6 group manual\n"
                                               "  check 295 \"PopUp (If off, Alarm sounds once)\" 0 0 1 1\n"
                                               "  group -1 \"Main Functions:\" 0 0 1 1\n"
                                               "  text -1 \"say \\\"hi\\\"\\nagain \xC3\xB7\" 0 0 1 1 centre wrap\n"
                                               "  text -1 \"second unaddressed\" 0 0 1 1 right\n"
                                               "  entry 286 \"\" 0 0 1 1 limit=8 upper readonly\n"
                                               "  listbox 287 \"\" 0 0 1 1 sorted\n"
                                               "  hscroll 314 \"\" 0 0 1 1\n"
                                               "  vscroll 613 \"\" 0 0 1 1 hidden disabled\n"
                                               "  icon 400 \"information\" 0 0 32 32\n"
                                               "end\n",
                                               out));
    ASSERT_EQ(out.size(), 1u);
    const DialogTemplate& d = out[0];
    EXPECT_EQ(d.id, 258);
    EXPECT_EQ(d.title, "OPTIONS");
    EXPECT_EQ(d.x, 10);
    // A position may be negative, unlike a size: the refusal cases below include a width of -1.
    EXPECT_EQ(d.y, -20);
    EXPECT_EQ(d.cx, 300);
    EXPECT_EQ(d.cy, 200);
    EXPECT_EQ(d.flags, platform::kDlgTitleBar | platform::kDlgSysMenu | platform::kDlgBorder | platform::kDlgCentre);
    ASSERT_EQ(d.controls.size(), 11u);

    // `limit=8` has no place in this table because it sets no style bit; it goes to `textLimit`,
    // which is checked separately.
    struct Expected {
        ControlKind kind;
        int id;
        std::uint32_t style;
    };
    const Expected expected[] = {
        {ControlKind::PushButton, 267, platform::kCtlDefault | platform::kCtlGroup | platform::kCtlTabStop},
        {ControlKind::RadioButton, 316, platform::kCtlGroup | platform::kCtlManual},
        {ControlKind::CheckBox, 295, 0},
        {ControlKind::GroupBox, -1, 0},
        {ControlKind::StaticText, -1, platform::kCtlCentre | platform::kCtlWrap},
        {ControlKind::StaticText, -1, platform::kCtlRight},
        {ControlKind::EntryField, 286, platform::kCtlUpper | platform::kCtlReadOnly},
        {ControlKind::ListBox, 287, platform::kCtlSorted},
        {ControlKind::HScrollBar, 314, 0},
        {ControlKind::VScrollBar, 613, platform::kCtlHidden | platform::kCtlDisabled},
        {ControlKind::Icon, 400, 0},
    };
    // Controls are compared by position and not looked up by id, because three of them share the
    // id -1. That id marks controls nobody addresses, so repeating it is allowed.
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE("control " + std::to_string(i));
        EXPECT_EQ(d.controls[i].kind, expected[i].kind);
        EXPECT_EQ(d.controls[i].id, expected[i].id);
        EXPECT_EQ(d.controls[i].style, expected[i].style);
    }
    const auto& exit = d.controls[0];
    EXPECT_EQ(exit.text, "~Exit");
    EXPECT_EQ((std::array{exit.x, exit.y, exit.cx, exit.cy}), (std::array{1, 2, 60, 22}));
    // Escapes, a line break and a character held as its code page byte.
    EXPECT_EQ(d.controls[4].text, "say \"hi\"\nagain \xF6");
    EXPECT_EQ(d.controls[6].textLimit, 8);
    // A control without a `limit` word gets the default, and that includes a list box.
    EXPECT_EQ(d.controls[7].textLimit, platform::kDefaultTextLimit);
    // Look-up by id returns a pointer into the template, or null when no control has that id, as
    // 999 shows.
    ASSERT_NE(d.control(287), nullptr);
    EXPECT_EQ(d.control(287)->kind, ControlKind::ListBox);
    EXPECT_EQ(d.control(999), nullptr);
}

TEST(DialogTemplateText, RefusesMalformedTextAndNamesTheLine)
{
    struct Case {
        const char* name;
        const char* text;
        const char* line;  // expected in the error text
    };
    const Case cases[] = {
        {"unknown kind", "dialog 1 \"A\" 0 0 1 1\n  slider 2 \"\" 0 0 1 1\nend\n", "line 2"},
        {"unknown style", "dialog 1 \"A\" 0 0 1 1\n  button 2 \"\" 0 0 1 1 bold\nend\n", "line 2"},
        {"unknown flag", "dialog 1 \"A\" 0 0 1 1 modal\nend\n", "line 1"},
        {"missing size", "dialog 1 \"A\" 0 0 1\nend\n", "line 1"},
        {"negative size", "dialog 1 \"A\" 0 0 1 1\n  text 2 \"\" 0 0 -1 1\nend\n", "line 2"},
        {"number with letters", "dialog 1x \"A\" 0 0 1 1\nend\n", "line 1"},
        {"unquoted text", "dialog 1 A 0 0 1 1\nend\n", "line 1"},
        {"open quote", "dialog 1 \"A 0 0 1 1\nend\n", "line 1"},
        {"bad limit", "dialog 1 \"A\" 0 0 1 1\n  entry 2 \"\" 0 0 1 1 limit=x\nend\n", "line 2"},
        {"control outside", "  button 2 \"\" 0 0 1 1\n", "line 1"},
        {"end outside", "end\n", "line 1"},
        {"nested dialog", "dialog 1 \"A\" 0 0 1 1\ndialog 2 \"B\" 0 0 1 1\nend\n", "line 2"},
        {"no end", "dialog 1 \"A\" 0 0 1 1\n  button 2 \"\" 0 0 1 1\n", "has no \"end\""},
        {"id used twice", "dialog 1 \"A\" 0 0 1 1\n  button 2 \"\" 0 0 1 1\n  check 2 \"\" 0 0 1 1\nend\n", "line 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The vector starts with one entry, so its size tells whether a refused text added
        // anything. This matters most for "no end", where a whole dialog and its control were read
        // before the failure.
        std::vector<DialogTemplate> out(1);
        // Clearing in every turn ties the message examined below to this case and not to the one
        // before.
        platform::clearLastError();
        EXPECT_FALSE(platform::parseDialogTemplates(c.text, out));
        EXPECT_EQ(out.size(), 1u);  // nothing appended
        auto error = platform::takeLastError();
        ASSERT_TRUE(error.has_value());
        EXPECT_NE(error->find(c.line), std::string::npos) << *error;
    }
}

TEST(DialogTemplateResources, FindsByIdAndLaterFilesReplaceEarlierOnes)
{
    // The test program holds dialogs.txt and more.dlg.
    auto panel = platform::findDialogTemplate(100);
    ASSERT_TRUE(panel.has_value());
    EXPECT_EQ(panel->title, "TEST PANEL");
    // Counting the controls shows that the whole template was read, not just its first line.
    EXPECT_EQ(panel->controls.size(), 15u);
    auto small = platform::findDialogTemplate(200);
    ASSERT_TRUE(small.has_value());
    // The quotes inside the title arrive as plain characters, without the escapes that the text
    // form needs.
    EXPECT_EQ(small->title, "SMALL \"ONE\"");
    // More than one definition of 300 exists among the program's templates, and the title shows
    // which of them won.
    auto replaced = platform::findDialogTemplate(300);
    ASSERT_TRUE(replaced.has_value());
    EXPECT_EQ(replaced->title, "REPLACED");

    // An unknown id gives an empty optional and an error text containing the id, so a caller can
    // report which template was wanted.
    platform::clearLastError();
    EXPECT_FALSE(platform::findDialogTemplate(4711).has_value());
    auto error = platform::takeLastError();
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find("4711"), std::string::npos);
}

}  // namespace
