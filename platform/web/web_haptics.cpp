#include "platform/web/web_haptics.h"

namespace ba::web {

// navigator.vibrate where there is one (page_library.js): 1 when it buzzed.
extern "C" int ba_page_vibrate(int ms);

void WebHaptics::Vibrate() {
    record_.Vibrate();
    if (ba_page_vibrate(kMilliseconds)) ++buzzes_;
}

}  // namespace ba::web
