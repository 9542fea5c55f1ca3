#pragma once
// How far a balance lab run is, counted in matches (a career by the matches
// it may play, the rest of them counted when it stops early), with the time
// left at the pace of the matches played so far. Matches end on any worker
// thread; the display is drawn by whichever thread finds it due, never two
// at once: a bar redrawn up to ten times a second on a terminal, or a plain
// line every few seconds for a log.
#include <atomic>
#include <chrono>
#include <cstddef>
#include <iosfwd>
#include <mutex>
#include <string>

namespace ba {

class LabProgress {
public:
    enum class Style { None, Bar, Lines };
    // total: every match of the run; already: those a resumed run has.
    LabProgress(std::ostream& err, Style style, std::size_t total, std::size_t already = 0,
                std::chrono::milliseconds lineEvery = std::chrono::seconds(5));

    // Matches ended (any thread).
    void Add(std::size_t matches);
    // Matches done before this run (a resumed report's): counted, not timed.
    void Already(std::size_t matches);
    // Draws the last state and ends the bar's line.
    void End();

    std::size_t done() const { return done_.load(); }
    // "1:02", or "-" before any match of this run has ended.
    std::string Eta() const;

private:
    void Show(bool force);

    std::ostream& err_;
    Style style_;
    std::size_t total_;
    std::atomic<std::size_t> already_;
    std::chrono::milliseconds every_;
    std::atomic<std::size_t> done_;
    std::chrono::steady_clock::time_point start_, last_{};
    std::mutex drawing_;
};

// "m:ss" of whole seconds.
std::string MinutesSeconds(double seconds);

}  // namespace ba
