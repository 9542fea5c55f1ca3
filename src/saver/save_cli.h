#pragma once
// The "save" command: reads and crafts save files for QA and player support.
//   dump   prints the file as one JSON object on out
//   write  builds a file from JSON of the same shape
// The pass phrase comes from the setting or BUFFARENA_SAVE_KEY, never from
// the command line. The command line's parser fills the options; the data
// folder (for the default file) is set before. Exit codes: 0 done, 1 failed.
#include <ostream>
#include <string>

namespace ba {

struct SaveCommandOptions {
    enum class Verb { Dump, Write };
    Verb verb = Verb::Dump;
    std::string jsonFile;  // write: the JSON the file is built from
    std::string file;      // the save file; empty: save.dat in the data folder
};

int RunSaveCommand(const SaveCommandOptions& options, std::ostream& out, std::ostream& err);

}  // namespace ba
