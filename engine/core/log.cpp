#include "engine/core/log.h"

#include <atomic>
#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

namespace eng {

const char* LogTypeName(LogType t) {
    switch (t) {
        case LogType::Error: return "error";
        case LogType::Assert: return "assert";
        case LogType::Warning: return "warning";
        case LogType::Log: return "message";
        case LogType::Exception: return "exception";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "message";
}

namespace Log {
namespace {

struct Pending {
    LogType type;
    std::string message;
    std::string trace;
};

// For a threaded entry home stays the default id, which matches no running thread.
struct Entry {
    HandlerId id;
    Handler fn;
    bool threaded;
    std::thread::id home;  // main-thread delivery: the thread it subscribed on
};

// A thread that runs an engine: its marks, and the messages of threads
// without an engine waiting for its Pump.
struct MainThread {
    std::thread::id id;
    // Counts SetMainThread calls: two on one thread make 2, and the entry goes only when the
    // second release brings it to 0.
    int marks = 0;
    std::deque<Pending> queue;
};

struct State {
    std::mutex mutex;
    std::vector<Entry> handlers;
    std::vector<MainThread> mains;
    // Messages waiting in every queue of mains: each engine's frame looks
    // here first, so the threads of a lab do not meet at the lock each frame.
    std::atomic<std::size_t> queued{0};
    HandlerId nextId = 1;
    Echo echo = Echo::Errors;
    // Echoed errors and warnings, in the order first seen, with how often
    // each came again; bounded so that a run of ever new messages does not grow it.
    std::vector<std::pair<std::string, int>> echoed;
    std::unordered_map<std::string, std::size_t> echoedAt;
    static constexpr std::size_t kMaxEchoed = 1000;

    // True when the line is to be printed now: the first of its kind.
    bool FirstEcho(const std::string& line) {
        if (auto it = echoedAt.find(line); it != echoedAt.end()) {
            ++echoed[it->second].second;
            return false;
        }
        if (echoed.size() < kMaxEchoed) {
            echoedAt.emplace(line, echoed.size());
            echoed.emplace_back(line, 0);
        }
        return true;
    }

    // The caller must hold the mutex and drop the pointer on releasing it, because adding or
    // erasing an entry can move the others.
    MainThread* FindMain(std::thread::id id) {
        for (MainThread& m : mains)
            if (m.id == id) return &m;
        return nullptr;
    }
    // Lets Write skip threads where nobody would receive the queued record. The caller holds the
    // mutex.
    bool HasSubscriberOn(std::thread::id id) const {
        for (const Entry& e : handlers)
            if (!e.threaded && e.home == id) return true;
        return false;
    }
};

State& S() {
    static State* s = new State();  // never destroyed: logging may happen during static teardown
    return *s;
}

std::string TraceOf(const std::source_location& where) {
    std::string t = "at ";
    t += where.function_name();
    t += " (";
    t += where.file_name();
    t += ":";
    t += std::to_string(where.line());
    t += ")";
    return t;
}

// The test of e.fn skips an empty std::function, which would throw when called.
void DeliverThreaded(const std::vector<Entry>& handlers, const Pending& p) {
    for (const Entry& e : handlers)
        if (e.threaded && e.fn) e.fn(p.message, p.trace, p.type);
}

void DeliverHere(const std::vector<Entry>& handlers, const Pending& p, std::thread::id here) {
    for (const Entry& e : handlers)
        if (!e.threaded && e.home == here && e.fn) e.fn(p.message, p.trace, p.type);
}

}  // namespace

void SetMainThread() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    const auto here = std::this_thread::get_id();
    if (MainThread* m = s.FindMain(here)) {
        ++m->marks;
        return;
    }
    s.mains.push_back({here, 1, {}});
}

void ReleaseMainThread() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    const auto here = std::this_thread::get_id();
    for (auto it = s.mains.begin(); it != s.mains.end(); ++it)
        if (it->id == here) {
            if (--it->marks <= 0) {
                s.queued.fetch_sub(it->queue.size(), std::memory_order_relaxed);
                s.mains.erase(it);
            }
            return;
        }
}

void EchoRepeats() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    for (auto& [line, again] : s.echoed) {
        if (again == 0) continue;
        const std::string first = line.substr(0, line.find('\n'));
        std::fprintf(stderr, "%s (%d times in all)\n", first.c_str(), again + 1);
        again = 0;
    }
}

void SetEcho(Echo echo) {
    std::lock_guard lock(S().mutex);
    S().echo = echo;
}

void Write(LogType type, std::string_view text, std::source_location where) {
    State& s = S();
    Pending p{type, std::string(text), TraceOf(where)};
    const auto here = std::this_thread::get_id();
    std::vector<Entry> snapshot;
    Echo echo;
    bool isError = type == LogType::Error || type == LogType::Exception || type == LogType::Assert;
    bool print = false;
    std::string line;
    {
        std::lock_guard lock(s.mutex);
        snapshot = s.handlers;
        echo = s.echo;
        if (echo == Echo::All || (echo == Echo::Errors && (isError || type == LogType::Warning))) {
            line = std::string("[") + LogTypeName(type) + "] " + p.message;
            // Only errors and warnings repeat for one cause (a full disk fails every save).
            print = !(isError || type == LogType::Warning) || s.FirstEcho(line);
        }
        // A thread without an engine reports to every engine's thread.
        if (!s.FindMain(here))
            for (MainThread& m : s.mains)
                if (s.HasSubscriberOn(m.id)) {
                    m.queue.push_back(p);
                    s.queued.fetch_add(1, std::memory_order_release);
                }
    }
    if (print) std::fprintf(stderr, "%s\n", line.c_str());
    DeliverThreaded(snapshot, p);
    DeliverHere(snapshot, p, here);
}

void CurrentException(LogType type, std::string_view context, std::source_location where) {
    try {
        throw;
    } catch (const std::exception& e) { Write(type, std::string(context) + ": " + e.what(), where); } catch (...) {
        Write(type, std::string(context) + " with an unknown exception", where);
    }
}

void Message(std::string_view t, std::source_location w) { Write(LogType::Log, t, w); }
void Warning(std::string_view t, std::source_location w) { Write(LogType::Warning, t, w); }
void Error(std::string_view t, std::source_location w) { Write(LogType::Error, t, w); }
void Assert(std::string_view t, std::source_location w) { Write(LogType::Assert, t, w); }
void Exception(std::string_view t, std::source_location w) { Write(LogType::Exception, t, w); }

HandlerId Subscribe(Handler handler) {
    std::lock_guard lock(S().mutex);
    // Ids count up from 1 and are not handed out again after Unsubscribe, so an old id cannot
    // remove a newer handler.
    HandlerId id = S().nextId++;
    S().handlers.push_back({id, std::move(handler), false, std::this_thread::get_id()});
    return id;
}

HandlerId SubscribeThreaded(Handler handler) {
    std::lock_guard lock(S().mutex);
    HandlerId id = S().nextId++;
    S().handlers.push_back({id, std::move(handler), true, {}});
    return id;
}

void Unsubscribe(HandlerId id) {
    std::lock_guard lock(S().mutex);
    auto& h = S().handlers;
    for (auto it = h.begin(); it != h.end(); ++it)
        if (it->id == id) {
            h.erase(it);
            return;
        }
}

void Pump() {
    State& s = S();
    if (s.queued.load(std::memory_order_acquire) == 0) return;
    const auto here = std::this_thread::get_id();
    {
        // An empty std::deque allocates: look before making one.
        std::lock_guard lock(s.mutex);
        MainThread* m = s.FindMain(here);
        if (!m || m->queue.empty()) return;
    }
    std::deque<Pending> queued;
    std::vector<Entry> snapshot;
    {
        std::lock_guard lock(s.mutex);
        if (MainThread* m = s.FindMain(here)) {
            queued.swap(m->queue);
            s.queued.fetch_sub(queued.size(), std::memory_order_relaxed);
        }
        snapshot = s.handlers;
    }
    for (const Pending& p : queued) DeliverHere(snapshot, p, here);
}

}  // namespace Log
}  // namespace eng
