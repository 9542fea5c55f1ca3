#pragma once
// The log stream: every message, warning and error of the engine and the game
// goes through here. It is the one sink of the process.
//
// A main thread is one that runs an engine (or was marked with
// SetMainThread). A main-thread subscriber belongs to the thread it
// subscribed on and receives, in order, the messages logged on that thread
// at once, and the messages of threads that run no engine queued, delivered
// by Pump(), which the frame loop calls once per frame. So two engines on
// two threads each see their own messages (and those of helper threads), never
// the other's. Threaded subscribers receive every message at once, on the
// thread that logged it.
#include <cstdint>
#include <source_location>
#include <string>
#include <string_view>

#include "engine/core/function.h"

namespace eng {

enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

const char* LogTypeName(LogType t);  // "error", "assert", "warning", "message", "exception"

namespace Log {

// Captures up to 64 bytes are kept inline; capture a pointer to more.
using Handler = InplaceFunction<void(const std::string& message, const std::string& stackTrace, LogType type), 64>;
using HandlerId = std::uint64_t;

void Message(std::string_view text, std::source_location where = std::source_location::current());
void Warning(std::string_view text, std::source_location where = std::source_location::current());
void Error(std::string_view text, std::source_location where = std::source_location::current());
void Assert(std::string_view text, std::source_location where = std::source_location::current());
void Exception(std::string_view text, std::source_location where = std::source_location::current());
void Write(LogType type, std::string_view text, std::source_location where = std::source_location::current());
// Inside a catch handler: logs context + ": " + the exception's message (or
// context + " with an unknown exception").
void CurrentException(LogType type, std::string_view context,
                      std::source_location where = std::source_location::current());

// Main-thread delivery; returns an id for Unsubscribe.
HandlerId Subscribe(Handler handler);
// Delivery on the logging thread, at once (must be thread-safe).
HandlerId SubscribeThreaded(Handler handler);
void Unsubscribe(HandlerId id);

// Marks the calling thread as a main thread; each engine does so when made
// and takes its mark back with ReleaseMainThread when it goes.
void SetMainThread();
void ReleaseMainThread();
// Delivers the messages queued for this main thread from threads that run no engine.
void Pump();

// Echo to standard error: off, errors only, or everything (default: errors and warnings).
enum class Echo { None, Errors, All };
void SetEcho(Echo echo);
// An error or warning echoed once already is not echoed again; this prints,
// once for each such line, its first line with how often it came in all
// ("[error] Error while saving file: ... (26 times in all)"), for the end of
// a command.
void EchoRepeats();

}  // namespace Log
}  // namespace eng
