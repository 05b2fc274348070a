// The orderly end on SIGTERM, SIGINT and SIGHUP: a self-pipe written by the
// signal handler, read by a QSocketNotifier in Qt's event loop, and the
// task that sends SaveApplication to every frame's client and posts Quit.
#include "platform/win/end_signals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>

#include "platform/core/error.h"
#include "platform/win/frame.h"
#include "platform/win/message.h"
#include "platform/win/win_internal.h"

namespace platform::win {
namespace {

constexpr std::array kEndSignals{SIGTERM, SIGINT, SIGHUP};

// Touched by the handler: only the pipe's write end and the flag.
int g_writeEnd = -1;
volatile std::sig_atomic_t g_ending = 0;

int g_readEnd = -1;
QSocketNotifier* g_notifier = nullptr;
std::array<struct sigaction, kEndSignals.size()> g_previous{};
std::array<bool, kEndSignals.size()> g_caught{};

extern "C" void onEndSignal(int sig)
{
    if (g_ending) {
        // Already ending: the signal's own action, at once.
        struct sigaction dfl {};
        dfl.sa_handler = SIG_DFL;
        sigemptyset(&dfl.sa_mask);
        ::sigaction(sig, &dfl, nullptr);
        ::raise(sig);
        return;
    }
    g_ending = 1;
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(sig);
    [[maybe_unused]] const ssize_t n = ::write(g_writeEnd, &byte, 1);
    errno = saved;
}

void endInOrder()
{
    // Outside Qt's event handling: window procedures may do anything here.
    sendSaveApplication();
    postQuitMessage();
}

void closePipe()
{
    if (g_readEnd >= 0)
        ::close(g_readEnd);
    if (g_writeEnd >= 0)
        ::close(g_writeEnd);
    g_readEnd = g_writeEnd = -1;
}

}  // namespace

bool watchEndSignals()
{
    if (g_notifier)
        return true;
    if (!QCoreApplication::instance()) {
        setLastError("watchEndSignals: the window system is not started");
        return false;
    }
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
        setLastError(std::string("watchEndSignals: no pipe: ") + std::strerror(errno));
        return false;
    }
    g_readEnd = fds[0];
    g_writeEnd = fds[1];
    g_ending = 0;
    g_notifier = new QSocketNotifier(qintptr(g_readEnd), QSocketNotifier::Read);
    QObject::connect(g_notifier, &QSocketNotifier::activated, g_notifier, [] {
        unsigned char buf[16];
        bool any = false;
        while (::read(g_readEnd, buf, sizeof buf) > 0)
            any = true;
        if (any)
            postTask(endInOrder);
    });
    struct sigaction sa {};
    sa.sa_handler = onEndSignal;
    sigemptyset(&sa.sa_mask);
    for (int sig : kEndSignals)
        sigaddset(&sa.sa_mask, sig);  // one handler at a time
    sa.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < kEndSignals.size(); ++i) {
        g_caught[i] = false;
        // A signal the program was started with ignored (nohup, a job in
        // the background) stays ignored.
        const bool ignored =
            ::sigaction(kEndSignals[i], nullptr, &g_previous[i]) == 0 && g_previous[i].sa_handler == SIG_IGN;
        if (ignored)
            continue;
        if (::sigaction(kEndSignals[i], &sa, &g_previous[i]) == 0) {
            g_caught[i] = true;
        } else {
            const std::string why = std::strerror(errno);
            for (std::size_t j = 0; j < i; ++j)
                if (g_caught[j])
                    ::sigaction(kEndSignals[j], &g_previous[j], nullptr);
            g_caught = {};
            delete g_notifier;
            g_notifier = nullptr;
            closePipe();
            setLastError("watchEndSignals: cannot catch the signals: " + why);
            return false;
        }
    }
    return true;
}

void unwatchEndSignals()
{
    if (!g_notifier)
        return;
    for (std::size_t i = 0; i < kEndSignals.size(); ++i)
        if (g_caught[i])
            ::sigaction(kEndSignals[i], &g_previous[i], nullptr);
    g_caught = {};
    delete g_notifier;
    g_notifier = nullptr;
    closePipe();
    g_ending = 0;
}

bool endSignalSeen() { return g_ending != 0; }

}  // namespace platform::win
