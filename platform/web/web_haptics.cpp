#include "platform/web/web_haptics.h"

#include <emscripten/emscripten.h>

namespace ba::web {

namespace {

EM_JS(int, ba_page_vibrate, (int ms), {
    try {
        return typeof navigator.vibrate === "function" && navigator.vibrate(ms) ? 1 : 0;
    } catch (e) {
        return 0;
    }
});

}  // namespace

void WebHaptics::Vibrate() {
    record_.Vibrate();
    if (ba_page_vibrate(kMilliseconds)) ++buzzes_;
}

}  // namespace ba::web
