#include "engine/core/log.h"

#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>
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
    return "message";
}

namespace Log {
namespace {

struct Pending {
    LogType type;
    std::string message;
    std::string trace;
};

struct Entry {
    HandlerId id;
    Handler fn;
    bool threaded;
};

struct State {
    std::mutex mutex;
    std::vector<Entry> handlers;
    std::deque<Pending> queue;
    std::thread::id mainThread{};
    bool mainSet = false;
    HandlerId nextId = 1;
    Echo echo = Echo::Errors;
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

void Deliver(const std::vector<Entry>& handlers, const Pending& p, bool threaded) {
    for (const Entry& e : handlers)
        if (e.threaded == threaded && e.fn) e.fn(p.message, p.trace, p.type);
}

}  // namespace

void SetMainThread() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.mainThread = std::this_thread::get_id();
    s.mainSet = true;
}

bool IsMainThread() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    if (!s.mainSet) {
        s.mainThread = std::this_thread::get_id();
        s.mainSet = true;
    }
    return s.mainThread == std::this_thread::get_id();
}

void SetEcho(Echo echo) {
    std::lock_guard lock(S().mutex);
    S().echo = echo;
}

void Write(LogType type, std::string_view text, std::source_location where) {
    State& s = S();
    Pending p{type, std::string(text), TraceOf(where)};
    bool main = IsMainThread();
    std::vector<Entry> snapshot;
    Echo echo;
    {
        std::lock_guard lock(s.mutex);
        snapshot = s.handlers;
        echo = s.echo;
    }
    bool isError = type == LogType::Error || type == LogType::Exception || type == LogType::Assert;
    if (echo == Echo::All || (echo == Echo::Errors && (isError || type == LogType::Warning)))
        std::fprintf(stderr, "[%s] %s\n", LogTypeName(type), p.message.c_str());
    Deliver(snapshot, p, true);
    if (main) {
        Deliver(snapshot, p, false);
    } else {
        std::lock_guard lock(s.mutex);
        s.queue.push_back(std::move(p));
    }
}

void Message(std::string_view t, std::source_location w) { Write(LogType::Log, t, w); }
void Warning(std::string_view t, std::source_location w) { Write(LogType::Warning, t, w); }
void Error(std::string_view t, std::source_location w) { Write(LogType::Error, t, w); }
void Assert(std::string_view t, std::source_location w) { Write(LogType::Assert, t, w); }
void Exception(std::string_view t, std::source_location w) { Write(LogType::Exception, t, w); }

HandlerId Subscribe(Handler handler) {
    std::lock_guard lock(S().mutex);
    HandlerId id = S().nextId++;
    S().handlers.push_back({id, std::move(handler), false});
    return id;
}

HandlerId SubscribeThreaded(Handler handler) {
    std::lock_guard lock(S().mutex);
    HandlerId id = S().nextId++;
    S().handlers.push_back({id, std::move(handler), true});
    return id;
}

void Unsubscribe(HandlerId id) {
    std::lock_guard lock(S().mutex);
    auto& h = S().handlers;
    for (auto it = h.begin(); it != h.end(); ++it)
        if (it->id == id) { h.erase(it); return; }
}

void Pump() {
    State& s = S();
    {
        // An empty std::deque allocates: look before making one.
        std::lock_guard lock(s.mutex);
        if (s.queue.empty()) return;
    }
    std::deque<Pending> queued;
    std::vector<Entry> snapshot;
    {
        std::lock_guard lock(s.mutex);
        queued.swap(s.queue);
        snapshot = s.handlers;
    }
    for (const Pending& p : queued) Deliver(snapshot, p, false);
}

}  // namespace Log
}  // namespace eng
