#pragma once
// Where input comes from: the platform (SDL window) or a script (tests and
// headless runs). The input model polls its source once per frame.
#include <string>
#include <string_view>

#include "engine/core/screen_metrics.h"
#include "engine/input/input_types.h"

namespace eng {

class InputSource {
public:
    virtual ~InputSource() = default;
    // Writes the current state into frame. frame holds the previous poll's
    // state on entry (screen size, held keys, ...); the source overwrites what
    // it knows and must reset the per-poll edges and text it reports.
    virtual void Poll(InputFrame& frame) = 0;
    // The screen the source will report, known before its first poll; the
    // input model takes it when the source is attached, so that the game's
    // first frame already has it. False: none until the first poll.
    virtual bool ReportedScreen(ScreenMetrics& screen) const {
        (void)screen;
        return false;
    }

    // The system clipboard's text (UTF-8). A source without one keeps it
    // here, so that a copy and a paste within one run still meet.
    virtual void SetClipboardText(std::string_view text) { clipboard_.assign(text); }
    virtual std::string ClipboardText() const { return clipboard_; }

private:
    std::string clipboard_;
};

}  // namespace eng
