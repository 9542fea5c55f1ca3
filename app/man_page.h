#pragma once
// buffarena's manual page (roff, section 1), generated from the declared
// commands and options and their help texts; docs/buffarena.1 is its output.
#include <string>

namespace CLI {
class App;
}

namespace app {

std::string ManPage(const CLI::App& root);

}  // namespace app
