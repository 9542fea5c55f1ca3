// The game in a phone's browser (the WebAssembly build, cmake/Web.cmake):
// main returns once the game is started; the browser then calls its frames.
#include "platform/web/web_game.h"

int main(int argc, char** argv) { return ba::web::StartGame(argc, argv); }
