#include "platform/headless/stop_signals.h"

#include <atomic>

namespace ba {

namespace {

// Read by every worker thread and written by the handler: a lock-free
// atomic is safe in both places (a volatile sig_atomic_t is not across threads).
std::atomic<int> received{0};
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void OnStopSignal(int signal) {
    int none = 0;
    received.compare_exchange_strong(none, signal);
}

// The first signal asks; a second one of either kind ends the process at
// once, as it would without this handler.
extern "C" void OnFirstStopSignal(int signal) {
    OnStopSignal(signal);
    struct sigaction fallback{};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(SIGINT, &fallback, nullptr);
    sigaction(SIGTERM, &fallback, nullptr);
}

constexpr int kSignals[2] = {SIGINT, SIGTERM};

}  // namespace

StopSignals::StopSignals() {
    received.store(0);
    struct sigaction action{};
    action.sa_handler = OnFirstStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;  // the matches' file writes go on undisturbed
    for (int i = 0; i < 2; ++i) sigaction(kSignals[i], &action, &previous_[i]);
}

StopSignals::~StopSignals() {
    for (int i = 0; i < 2; ++i) sigaction(kSignals[i], &previous_[i], nullptr);
}

int StopSignals::Received() { return received.load(std::memory_order_relaxed); }

void StopSignals::Raise(int signal) { OnStopSignal(signal); }

}  // namespace ba
