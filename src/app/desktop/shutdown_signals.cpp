/*
 * The signal handler writes one byte to a socket pair; a Qt notifier on the other end turns it
 * into shutdownRequested on the event loop.
 */
#include "app/desktop/shutdown_signals.h"

#include <QSocketNotifier>

#include <array>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr std::array kSignals{SIGTERM, SIGINT, SIGHUP};
// File scope because a C signal handler can reach no object; index 0 is written by the handler,
// index 1 read by the notifier.
int g_pair[2] = {-1, -1};

extern "C" void onShutdownSignal(int)
{
    const char byte = 1;
    // Nothing to do about a full socket: a byte is already waiting to be read.
    [[maybe_unused]] const ssize_t written = ::write(g_pair[0], &byte, 1);
}

} // namespace

ShutdownSignals::ShutdownSignals(QObject *parent)
    : QObject(parent)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_pair) != 0)
        return;
    m_notifier = new QSocketNotifier(g_pair[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        char buffer[16];
        // The socket is non-blocking, so the loop drains every queued byte and stops; several
        // signals before it runs give one emission.
        while (::read(g_pair[1], buffer, sizeof buffer) > 0) {
        }
        Q_EMIT shutdownRequested();
    });
    struct sigaction action = {};
    action.sa_handler = onShutdownSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : kSignals)
        ::sigaction(signal, &action, nullptr);
}

// Handlers go back to the default before the sockets close, so a late signal never writes to a
// closed or reused descriptor.
ShutdownSignals::~ShutdownSignals()
{
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (int signal : kSignals)
        ::sigaction(signal, &action, nullptr);
    delete m_notifier;
    m_notifier = nullptr;
    for (int &fd : g_pair) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}
