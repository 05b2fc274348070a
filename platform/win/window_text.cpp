// Windows: their texts (and the hook that shows a hosted widget's text),
// the window words and the window procedure (subclassing).
#include "platform/win/window.h"

#include <cstdio>

#include "platform/core/error.h"
#include "platform/win/widget_host.h"
#include "platform/win/window_state.h"

namespace platform {

using namespace win;

// --- Texts and words -------------------------------------------------------------

namespace {

HostedTextHook& hostedTextHook()
{
    static HostedTextHook hook;
    return hook;
}

}  // namespace

void setHostedTextHook(HostedTextHook hook) { hostedTextHook() = std::move(hook); }

bool setWindowText(Hwnd hwnd, std::string_view text)
{
    Window* w = findOrError(hwnd, "setWindowText");
    if (!w)
        return false;
    // A frame shows its text in the title bar: only a new text repaints it,
    // and only the bar (a clock sets its title every minute).
    const bool changed = w->text != text;
    w->text = std::string(text);
    if (w->frame && changed)
        repaintFrameTitle(*w);
    if (w->hosted && !w->showingText && hostedTextHook()) {
        // The widget may store back what it holds (and the hook may destroy
        // the window): the text is passed as a copy, the window found again.
        const std::string shown = w->text;
        w->showingText = true;
        hostedTextHook()(hwnd, shown);
        if (Window* again = find(hwnd))
            again->showingText = false;
    }
    return true;
}

std::string windowText(Hwnd hwnd)
{
    Window* w = findOrError(hwnd, "windowText");
    return w ? w->text : std::string();
}

bool setWindowWord(Hwnd hwnd, int index, std::intptr_t value)
{
    Window* w = findOrError(hwnd, "setWindowWord");
    if (!w)
        return false;
    if (index == kWindowUserWord) {
        w->userWord = value;
        return true;
    }
    if (index < 0 || std::size_t(index) >= w->words.size()) {
        char buf[96];
        std::snprintf(buf, sizeof buf, "setWindowWord: index %d outside the %zu words of the class", index,
                      w->words.size());
        setLastError(buf);
        return false;
    }
    w->words[std::size_t(index)] = value;
    return true;
}

std::intptr_t windowWord(Hwnd hwnd, int index)
{
    Window* w = findOrError(hwnd, "windowWord");
    if (!w)
        return 0;
    if (index == kWindowUserWord)
        return w->userWord;
    if (index < 0 || std::size_t(index) >= w->words.size()) {
        char buf[96];
        std::snprintf(buf, sizeof buf, "windowWord: index %d outside the %zu words of the class", index,
                      w->words.size());
        setLastError(buf);
        return 0;
    }
    return w->words[std::size_t(index)];
}

WindowProc subclassWindow(Hwnd hwnd, WindowProc proc)
{
    Window* w = findOrError(hwnd, "subclassWindow");
    if (!w || !proc)
        return {};
    std::swap(w->proc, proc);
    return proc;
}

WindowProc windowProc(Hwnd hwnd)
{
    Window* w = findOrError(hwnd, "windowProc");
    return w ? w->proc : WindowProc{};
}

}  // namespace platform
