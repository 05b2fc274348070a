// The About panel: the program's About dialog with its version static.
#pragma once

#include <string_view>

#include "platform/win/types.h"

namespace foundation {

// The suite's version, shown as "Version 1.21".
inline constexpr std::string_view kSuiteVersion = "1.21";
// The main program's About dialog and its version static.
inline constexpr int kAboutDialog = 282;
inline constexpr int kAboutVersionStatic = 283;

// Shows About dialog `dialogId` modal to `owner`, its static `versionId`
// set to "Version " and the version; the Enter button (id 1) closes it.
void aboutPanel(platform::Hwnd owner, int dialogId = kAboutDialog, int versionId = kAboutVersionStatic);

}  // namespace foundation
