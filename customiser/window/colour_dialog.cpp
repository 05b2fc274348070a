// The COLOUR CUSTOMISER (dialog 258): the 53 items and the 16 colour
// buttons; each click shows at once on the sample; "Defaults" restores
// the compiled colours, "Save & Quit" writes `Colours`, "Cancel" puts
// back the colours the dialog opened with.
#include <algorithm>

#include "customiser/colours/colour_items.h"
#include "customiser/window/adapt_state.h"
#include "platform/dialog/controls.h"
#include "platform/dialog/dialog.h"
#include "platform/win/message.h"
#include "platform/win/window.h"

namespace customiser::window {

namespace {

using platform::Hwnd;
using platform::MParam;
using platform::MResult;
using platform::Msg;

// Lets the user recolour the sample's items with immediate effect. The dialog edits the colours in
// the shared settings directly and redraws the sample after each change, so the copy taken in
// onInit is the only way back. Choosing an item moves the button marks to its colour; clicking a
// button writes that colour to the current item. Saving writes the live table to the profile,
// while cancelling puts the copy back.
constexpr int kDialogId = 258;
constexpr int kItemList = 259;

struct ColourDialog {
    // The whole table as it stood when the dialog opened; it must be copied before the first edit.
    foundation::ColourTable remembered;
    // The item the colour buttons act on. showItem clamps it, so it is a valid index for
    // colourItemSlot.
    int item = 0;

    void showItem(Hwnd dlg, int index)
    {
        item = std::clamp(index, 0, kColourItems - 1);
        const int value = state().settings.colours[colourItemSlot(item)];
        // Each button is set or cleared by comparing values, so the mark of the previous item goes
        // too. A colour that matches none of the choices leaves them all clear.
        for (int k = 0; k < kColourChoices; ++k)
            platform::setButtonCheck(dlg, kFirstChoiceId + k, colourChoices()[k].value == value);
    }

    void onInit(Hwnd dlg)
    {
        remembered = state().settings.colours;
        const Hwnd list = platform::dialogItem(dlg, kItemList);
        for (int i = 0; i < kColourItems; ++i)
            platform::listInsertItem(list, platform::kListEnd, colourItemName(i));
        platform::listSelectItem(list, 0);
        showItem(dlg, 0);
    }

    // Expects an id within the button range, which onControl has checked: kFirstChoiceId + 3 takes
    // entry 3 of colourChoices().
    void choose(int id)
    {
        state().settings.colours.setField(static_cast<int>(colourItemSlot(item)),
                                          colourChoices()[id - kFirstChoiceId].value);
        redrawSample();
    }

    // Changes only the live table and writes nothing, so Cancel can still undo it. The current
    // item is shown again because its colour may have changed.
    void defaults(Hwnd dlg)
    {
        setDefaultColours(state().settings.colours);
        showItem(dlg, item);
        redrawSample();
    }

    // The dialog closes even if the write fails; the new colours then still hold for this session.
    void save(Hwnd dlg)
    {
        reportWrite(writeColours(state().settings));
        platform::dismissDialog(dlg, kButtonSave);
    }

    void cancel(Hwnd dlg)
    {
        state().settings.colours = remembered;
        redrawSample();
        platform::dismissDialog(dlg, kButtonCancel);
    }

    MResult onControl(Hwnd dlg, MParam mp1)
    {
        const int id = platform::shortLow(mp1);
        const auto code = static_cast<platform::Notify>(platform::shortHigh(mp1));
        if (id == kItemList && (code == platform::Notify::ListSelect || code == platform::Notify::ListEnter)) {
            const int sel = platform::listSelection(platform::dialogItem(dlg, kItemList));
            // A negative selection means that no item is selected, and the current one is kept.
            if (sel >= 0)
                showItem(dlg, sel);
        } else if (id >= kFirstChoiceId && id < kFirstChoiceId + kColourChoices && code == platform::Notify::Clicked) {
            choose(id);
        }
        return 0;
    }

    MResult onCommand(Hwnd dlg, MParam mp1)
    {
        switch (platform::shortLow(mp1)) {
        case kButtonSave: save(dlg); break;
        case kButtonDefaults: defaults(dlg); break;
        default:
            if (isCancel(mp1))
                cancel(dlg);
            break;
        }
        return 0;
    }

    MResult proc(Hwnd dlg, Msg msg, MParam mp1, MParam mp2)
    {
        switch (msg) {
        case Msg::InitDialog: onInit(dlg); break;
        case Msg::Control: return onControl(dlg, mp1);
        case Msg::Command: return onCommand(dlg, mp1);
        default: break;
        }
        return platform::defaultDialogProc(dlg, msg, mp1, mp2);
    }
};

}  // namespace

void colourCustomiser()
{
    // The dialog box is modal, so this local object outlives all calls of the lambda that refers
    // to it.
    ColourDialog dialog;
    platform::dialogBox(state().client, kDialogId,
                        [&](Hwnd h, Msg m, MParam a, MParam b) { return dialog.proc(h, m, a, b); });
}

}  // namespace customiser::window
