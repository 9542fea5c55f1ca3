/*
 * Worker threads add their finished matches to atomic counters and then try to draw, while the
 * drawing lock and last_ keep the output to one thread and a limited pace. Matches from before
 * this run are counted in both done_ and already_, so the difference is what this run played, and
 * the ETA rests on that alone. End forces one last drawing past the pace limit.
 */
#include "platform/headless/lab_progress.h"

#include <algorithm>
#include <cmath>
#include <ostream>

namespace ba {

using Clock = std::chrono::steady_clock;

std::string MinutesSeconds(double seconds) {
    // Rounded before it is split, so 59.6 gives "1:00" and not "0:60".
    const long s = std::lround(std::max(0.0, seconds));
    const std::string ss = std::to_string(s % 60);
    return std::to_string(s / 60) + ":" + (ss.size() < 2 ? "0" + ss : ss);
}

LabProgress::LabProgress(std::ostream& err, Style style, std::size_t total, std::size_t already,
                         std::chrono::milliseconds lineEvery)
    : err_(err),
      style_(style),
      total_(total),
      already_(already),
      every_(lineEvery),
      done_(already),
      start_(Clock::now()) {}

void LabProgress::Add(std::size_t matches) {
    done_.fetch_add(matches);
    Show(false);
}

void LabProgress::Already(std::size_t matches) {
    // Raised before done_, so a reader between the two additions sees too few matches of this run,
    // never too many.
    already_.fetch_add(matches);
    done_.fetch_add(matches);
}

std::string LabProgress::Eta() const {
    const std::size_t done = std::min(done_.load(), total_);
    const std::size_t already = already_.load();
    // Also keeps the unsigned difference below above zero, as it is the divisor.
    if (done <= already) return "-";
    const double elapsed = std::chrono::duration<double>(Clock::now() - start_).count();
    // With 10 matches played in 20 s and 30 left this gives "1:00".
    return MinutesSeconds(elapsed / static_cast<double>(done - already) * static_cast<double>(total_ - done));
}

void LabProgress::Show(bool force) {
    if (style_ == Style::None) return;
    std::unique_lock lock(drawing_, std::try_to_lock);
    // The skipped matches are already in done_, so a later drawing shows them; only a forced call
    // waits for the lock.
    if (!lock.owns_lock() && !force) return;  // another thread is drawing it
    if (!lock.owns_lock()) lock.lock();
    const auto now = Clock::now();
    const auto gap = style_ == Style::Bar ? std::chrono::milliseconds(100) : every_;
    if (!force && now - last_ < gap) return;
    last_ = now;
    const std::size_t done = std::min(done_.load(), total_);
    const double elapsed = std::chrono::duration<double>(now - start_).count();
    if (style_ == Style::Bar) {
        const int width = 30;
        // 50 of 200 matches fill 7 of the 30 places; a run of no matches shows a full bar.
        const int filled = total_ > 0 ? static_cast<int>(done * width / total_) : width;
        err_ << "\r[" << std::string(static_cast<std::size_t>(filled), '#')
             << std::string(static_cast<std::size_t>(width - filled), '.') << "] " << done << "/" << total_;
        // The carriage return erases nothing, so the trailing spaces cover what a longer text left
        // behind.
        if (done < total_) err_ << "  ETA " << Eta() << "  ";
        else err_ << "  " << MinutesSeconds(elapsed) << "       ";
    } else {
        const long percent = total_ > 0 ? static_cast<long>(done * 100 / total_) : 100;
        err_ << "balance: " << done << "/" << total_ << " matches (" << percent << " %), " << MinutesSeconds(elapsed)
             << " so far, ETA " << (done < total_ ? Eta() : "0:00") << "\n";
    }
    err_ << std::flush;
}

void LabProgress::End() {
    if (style_ == Style::None) return;
    Show(true);
    if (style_ == Style::Bar) err_ << "\n" << std::flush;
}

}  // namespace ba
