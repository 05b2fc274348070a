// What the customiser's window tests share: a fixture with a session,
// scripted dialogs and the main window, and read-back of profile fields.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "customiser/window/adapt_window.h"
#include "foundation/settings/profile_keys.h"
#include "foundation/settings/settings.h"
#include "platform/dialog/controls.h"
#include "platform/os/profile.h"
#include "platform/testing/dialog_script.h"
#include "platform/testing/session.h"

namespace customiser::testing {

using platform::testing::controlState;
using platform::testing::DialogAnswer;

class AdaptWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        beforeStart();
        w = createAdaptWindow();
        ASSERT_TRUE(w.frame);
        s.pump();
    }
    // Settings a test stores before the customiser starts.
    virtual void beforeStart() {}

    // Field 1..54 of the stored `Colours`, or nothing when absent.
    static std::optional<int> storedColour(int field)
    {
        const auto text = platform::profile::queryString("Kestrel", "Colours");
        if (!text)
            return std::nullopt;
        const std::vector<int> f = foundation::scanIntegers(*text, 60);
        return field <= static_cast<int>(f.size()) ? std::optional<int>(f[field - 1]) : std::nullopt;
    }
    static std::optional<std::string> stored(const foundation::ProfileKey& key)
    {
        return platform::profile::queryString(key.app, key.name);
    }
    static std::string staticText(platform::Hwnd dlg, int id)
    {
        const auto c = controlState(dlg, id);
        return c ? c->text : std::string("(missing)");
    }

    // Opens the editor of menu command `command` and runs `steps` in
    // dialog `dialogId` while it is open, one at a time: the dialog handles
    // what a step did before the next one runs.
    using Step = std::function<void(platform::Hwnd)>;
    // `wait` lets that much time pass after the command (an editor that
    // asks its question a moment later).
    void openWith(int command, int dialogId, std::vector<Step> steps, int wait = 0)
    {
        for (Step& step : steps)
            dialogs.answerDialog(dialogId, DialogAnswer::run(std::move(step)));
        s.command(w.frame, command);
        if (wait)
            s.advance(wait);
        EXPECT_TRUE(dialogs.allAnswered());
    }

    platform::testing::Session s;
    platform::testing::DialogScript dialogs;
    AdaptWindow w;
};

}  // namespace customiser::testing
