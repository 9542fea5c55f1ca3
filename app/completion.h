#pragma once
// Shell completion scripts for buffarena, generated from the declared
// commands and options: command names, option names, and the values an
// option takes (files, folders, or its fixed words).
#include <string>

namespace CLI {
class App;
}

namespace app {

std::string BashCompletion(const CLI::App& root);
std::string ZshCompletion(const CLI::App& root);

}  // namespace app
