/*
 * Turns quit signals into a Qt signal through a pipe: the handler writes one byte, the notifier
 * wakes on the read end, and Drain empties the pipe and emits Received once for each wake-up.
 */
#include "app/qt/quit_signals.h"

#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

std::atomic<int> g_writeFd{-1};

extern "C" void OnQuitSignal(int) {
    // write may change errno, which the interrupted code could be reading.
    const int savedErrno = errno;
    const char byte = 1;
    // A full pipe already holds a request; nothing is lost by dropping this one.
    (void)!write(g_writeFd.load(), &byte, 1);
    errno = savedErrno;
}

} // namespace

QuitSignals::QuitSignals(QObject* parent) : QObject(parent) {
    int fds[2];
    // Non-blocking ends keep the handler from stalling on a full pipe and let Drain's loop stop
    // once the pipe is empty.
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
        // Without the pipe the signals keep their usual effect: the program ends as before.
        return;
    }
    m_readFd = fds[0];
    m_writeFd = fds[1];
    // The handler finds the write end only through this global; the earlier value is kept so that
    // the destructor can restore it.
    m_previousWriteFd = g_writeFd.exchange(m_writeFd);
    m_notifier = new QSocketNotifier(m_readFd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &QuitSignals::Drain);

    struct sigaction action = {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
        sigaction(kSignals[i], &action, &m_previous[i]);
    }
}

QuitSignals::~QuitSignals() {
    if (m_readFd < 0) {
        return;
    }
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
        sigaction(kSignals[i], &m_previous[i], nullptr);
    }
    g_writeFd.store(m_previousWriteFd);
    delete m_notifier;
    close(m_readFd);
    close(m_writeFd);
}

void QuitSignals::Drain() {
    char buffer[64];
    while (read(m_readFd, buffer, sizeof buffer) > 0) {
    }
    emit Received();
}
