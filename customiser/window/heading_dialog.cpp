// The Clock Heading Customiser (dialog 286): five fields of five rows of
// radio buttons, the free text, the three field widths, the hand style
// and the preview; "Save & Quit" writes `ClockHed`, "Cancel" keeps it.
#include "customiser/heading/clock_heading.h"
#include "customiser/window/adapt_state.h"
#include "foundation/settings/profile_keys.h"
#include "platform/dialog/controls.h"
#include "platform/dialog/dialog.h"
#include "platform/win/message.h"

namespace customiser::window {

namespace {

using platform::Hwnd;
using platform::MParam;
using platform::MResult;
using platform::Msg;

// Runs the dialog over the heading editor held in the shared state. Opening loads the stored
// heading into the editor and sets the controls from it; clicks and line scrolls then change the
// editor, and the preview is rebuilt from it. The free text is the exception: it stays in the
// entry field and is read there whenever a preview or the text to save is built. The heading in
// the settings takes the new text only after its profile write has succeeded. onInit has to run
// before the other handlers, which work on the editor it opens.
constexpr int kDialogId = 286;
constexpr int kTextEntry = 287;
constexpr int kPreview = 288;
constexpr int kTimeBar = 289, kDayBar = 290, kDateBar = 291;
constexpr int kTimeStatic = 292, kDayStatic = 293, kDateStatic = 294;
constexpr int kSolid = 344, kOutline = 345;
constexpr int kEntryLimit = 30;

// Field k (1..5), row r (1..5) has id 289 + 5 k + r; row r is code r.
constexpr int fieldButton(int field, int row) { return 289 + 5 * field + row; }
// The ids run from 295 to 319 without a gap, so onControl can recognise a field button by one
// range check.
constexpr int kFirstFieldButton = fieldButton(1, 1);
constexpr int kLastFieldButton = fieldButton(5, 5);

struct LengthBar {
    int bar;
    int value;
    char code;
    int last;
};
constexpr LengthBar kBars[] = {
    {kTimeBar, kTimeStatic, kCodeTime, kMaxTimeWidth},
    {kDayBar, kDayStatic, kCodeDay, kMaxDayWidth},
    {kDateBar, kDateStatic, kCodeDate, kMaxDateWidth},
};

HeadingPictures pictures() { return {state().settings.timePicture, state().settings.datePicture}; }

struct HeadingDialog {
    std::string copy;

    HeadingEditor& editor() { return state().heading; }

    void showPreview(Hwnd dlg)
    {
        platform::setItemText(dlg, kPreview,
                              editor().preview(platform::itemText(dlg, kTextEntry).value_or(""), pictures()));
    }

    void showWidth(Hwnd dlg, const LengthBar& b)
    {
        // The width is shown as one character, which is right only for widths 0 to 9.
        platform::setItemText(dlg, b.value, std::string(1, static_cast<char>('0' + editor().width(b.code))));
    }

    void onInit(Hwnd dlg)
    {
        copy = state().settings.clockHeading;
        editor().open(copy);
        for (int f = 1; f <= kHeadingFields; ++f) {
            // The editor counts fields from 0, the buttons from 1. Code '2' in the first field
            // checks button 296 and clears the other four of its row group.
            const char code = editor().code(f - 1);
            for (int r = 1; r <= 5; ++r)
                platform::setButtonCheck(dlg, fieldButton(f, r), code == static_cast<char>('0' + r));
        }
        for (const LengthBar& b : kBars) {
            const Hwnd bar = platform::dialogItem(dlg, b.bar);
            platform::scrollSetBar(bar, editor().width(b.code), 1, b.last);
            showWidth(dlg, b);
        }
        platform::setEntryLimit(dlg, kTextEntry, kEntryLimit);
        platform::setItemText(dlg, kTextEntry, editor().freeText());
        platform::setButtonCheck(dlg, kSolid, !editor().outline());
        platform::setButtonCheck(dlg, kOutline, editor().outline());
        // Comes last because the preview reads the free text back from the entry field filled
        // above.
        showPreview(dlg);
    }

    MResult onControl(Hwnd dlg, MParam mp1)
    {
        const int id = platform::shortLow(mp1);
        // Other notifications end here, so typing in the entry field leaves the preview as it was
        // until the next click or width step.
        if (static_cast<platform::Notify>(platform::shortHigh(mp1)) != platform::Notify::Clicked)
            return 0;
        if (id >= kFirstFieldButton && id <= kLastFieldButton) {
            // Undoes fieldButton: id 304 gives 14 / 5 = 2 and 14 % 5 + 1 = 5, so field 2, row 5,
            // which is stored as code '5' at index 1.
            const int field = (id - 290) / 5, row = (id - 290) % 5 + 1;
            editor().setCode(field - 1, static_cast<char>('0' + row));
        } else if (id == kSolid || id == kOutline) {
            editor().setOutline(id == kOutline);
        } else {
            return 0;
        }
        showPreview(dlg);
        return 0;
    }

    // Only the line steps change a width.
    MResult onScroll(Hwnd dlg, MParam mp1, MParam mp2)
    {
        const int id = platform::shortLow(mp1);
        const auto command = static_cast<platform::ScrollCommand>(platform::shortHigh(mp2));
        for (const LengthBar& b : kBars) {
            if (b.bar != id)
                continue;
            int delta = 0;
            if (command == platform::ScrollCommand::LineUp)
                delta = -1;
            else if (command == platform::ScrollCommand::LineDown)
                delta = 1;
            if (delta && editor().stepWidth(b.code, delta)) {
                showWidth(dlg, b);
                showPreview(dlg);
            }
            // Done even when no step was taken: a page command, a thumb drag or a step refused at
            // the end of the range puts the thumb back on the editor's width.
            platform::scrollSetPos(platform::dialogItem(dlg, b.bar), editor().width(b.code));
        }
        return 0;
    }

    void save(Hwnd dlg)
    {
        const std::string text = editor().encode(platform::itemText(dlg, kTextEntry).value_or(""));
        // If the write fails, the settings keep the old heading, and the dialog closes all the
        // same.
        if (reportWrite(foundation::writeProfileText(foundation::keys::ClockHed, text)))
            state().settings.clockHeading = text;
        platform::dismissDialog(dlg, kButtonSave);
    }

    MResult onCommand(Hwnd dlg, MParam mp1)
    {
        if (platform::shortLow(mp1) == kButtonSave) {
            save(dlg);
        } else if (isCancel(mp1)) {
            state().settings.clockHeading = copy;
            platform::dismissDialog(dlg, kButtonCancel);
        }
        return 0;
    }

    MResult proc(Hwnd dlg, Msg msg, MParam mp1, MParam mp2)
    {
        switch (msg) {
        case Msg::InitDialog: onInit(dlg); break;
        case Msg::Control: return onControl(dlg, mp1);
        case Msg::VScroll:
        case Msg::HScroll: return onScroll(dlg, mp1, mp2);
        case Msg::Command: return onCommand(dlg, mp1);
        default: break;
        }
        return platform::defaultDialogProc(dlg, msg, mp1, mp2);
    }
};

}  // namespace

void clockHeadingCustomiser()
{
    // The handler holds this object by reference, so it must live until dialogBox returns.
    HeadingDialog dialog;
    platform::dialogBox(state().client, kDialogId,
                        [&](Hwnd h, Msg m, MParam a, MParam b) { return dialog.proc(h, m, a, b); });
}

}  // namespace customiser::window
