#include "platform/headless/stop_signals.h"

#include <atomic>

namespace ba {

namespace {

// Read by every worker thread and written by the handler: a lock-free
// atomic is safe in both places (a volatile sig_atomic_t is not across threads).
std::atomic<int> received{0};
static_assert(std::atomic<int>::is_always_lock_free);

// C linkage for sigaction, so the names are the process's alone: long ones.
extern "C" void BalanceLabStopSignal(int signal) {
    int none = 0;
    received.compare_exchange_strong(none, signal);
}

constexpr int kSignals[2] = {SIGINT, SIGTERM};
// What the signals did before; a second signal gets it back (the default
// end, or the scratch folders' cleanup, engine/io/scratch_folders.h).
struct sigaction g_previous[2];

// The first signal asks; a second one of either kind is handled as it
// would be without us: the process ends.
extern "C" void BalanceLabFirstStopSignal(int signal) {
    BalanceLabStopSignal(signal);
    for (int i = 0; i < 2; ++i) sigaction(kSignals[i], &g_previous[i], nullptr);
}

}  // namespace

StopSignals::StopSignals() {
    received.store(0);
    struct sigaction action {};
    action.sa_handler = BalanceLabFirstStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;  // the matches' file writes go on undisturbed
    for (int i = 0; i < 2; ++i) sigaction(kSignals[i], &action, &g_previous[i]);
}

StopSignals::~StopSignals() {
    for (int i = 0; i < 2; ++i) sigaction(kSignals[i], &g_previous[i], nullptr);
}

int StopSignals::Received() { return received.load(std::memory_order_relaxed); }

void StopSignals::Raise(int signal) { BalanceLabStopSignal(signal); }

}  // namespace ba
