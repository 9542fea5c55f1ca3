#pragma once
// alsa-lib writes its own errors to standard error ("ALSA lib pcm.c:...
// Unknown PCM default", eight lines on a machine without a sound card) when
// SDL tries its ALSA driver. SDL's own error says the same in one line, and
// the game logs that, so alsa-lib's are silenced. alsa-lib is reached the
// way SDL reaches it, at run time: nothing links it, and a machine without
// it is left alone.
namespace ba::sdl {

// Idempotent; call before the audio subsystem starts.
void QuietAlsaErrors();

}  // namespace ba::sdl
