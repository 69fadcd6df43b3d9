// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/stop_signals.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace quillon {

namespace {

// Only lock-free atomics may be touched from a signal handler.
static_assert(std::atomic<int>::is_always_lock_free);
std::atomic<int> g_signal{0};
std::atomic<int> g_wakeFd{-1};

void onStopSignal(int signal) {
    const int savedErrno = errno;
    g_signal.store(signal);
    if (const int fd = g_wakeFd.load(); fd >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
    }
    errno = savedErrno;
}

} // namespace

void catchStopSignals(int wakeFd) {
    g_wakeFd.store(wakeFd);
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESETHAND: the handler runs once per signal; a logout sends SIGTERM and then SIGHUP, and each is
    // still a polite request, but a second Ctrl+C is the user insisting.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        ::sigaction(signal, &action, nullptr);
}

void releaseStopSignals() {
    g_wakeFd.store(-1);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        std::signal(signal, SIG_DFL);
}

int stopSignal() {
    return g_signal.load();
}

} // namespace quillon
