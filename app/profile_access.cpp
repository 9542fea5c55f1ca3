/*
 * Guards the player's data at both ends of a command: OpenProfileReadOnly before it looks at the
 * profile, ExitCodeAfterWrites once its writes are done.
 */
#include "app/profile_access.h"

#include <ostream>

#include "engine/io/data_folder_access.h"
#include "src/saver/saver.h"

namespace app {

bool OpenProfileReadOnly(const char* command, std::ostream& err) {
    // This must come before Load, so that loading already runs read-only. The setting stays on
    // after the return, also on failure.
    eng::DataFolderAccess::SetReadOnly(true);
    try {
        ba::Saver::Load();
        return true;
    } catch (const ba::SaveFileError& e) {
        err << command << ": cannot read the profile " << ba::Saver::FilePath().string() << ": " << e.what()
            << " (left as it is)\n";
        return false;
    }
}

int ExitCodeAfterWrites(int code, const char* command, std::ostream& err) {
    const int failed = eng::DataFolderAccess::WriteFailures();
    // Failed writes override the given code, even one that was already nonzero.
    if (failed == 0) return code;
    err << command << ": " << failed << " write(s) to the data folder failed (see the log); progress may be lost\n";
    return 1;
}

}  // namespace app
