/*
 * Decides whether this process may write to a data folder, by holding an exclusive flock on a lock
 * file inside it. Lock and CanWrite both go through LockHeld, which reuses a lock already held, or
 * else makes the folder, locks the file, notes the process id and clears leftovers of interrupted
 * writes. A folder found taken by another process goes on the refused list and stays there while
 * this process runs. The lists, the read-only switch and the failure count share one mutex.
 */
#include "engine/io/data_folder_access.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <system_error>
#include <vector>

#include "engine/core/data_folder.h"
#include "engine/core/log.h"
#include "engine/io/file_write.h"

namespace eng::DataFolderAccess {
namespace {

// Owns an open descriptor but has no destructor to close it, so whoever erases an entry must close
// fd first; closing it is what gives up the lock.
struct Held {
    std::filesystem::path folder;
    int fd = -1;
    dev_t device = 0;
    ino_t inode = 0;
};

// One for the process (engines on several threads share it), behind a mutex.
struct State {
    std::mutex mutex;
    std::vector<Held> held;
    std::vector<std::filesystem::path> refused;  // another process holds these
    bool readOnly = false;
    int failures = 0;
};

State& S() {
    static State s;
    return s;
}

// Makes paths comparable by text: absolute, with dot segments folded, so a/b/../c and a/c match.
// Falls back to the path as given if it cannot be made absolute.
std::filesystem::path Key(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::path abs = std::filesystem::absolute(folder, ec);
    return (ec ? folder : abs).lexically_normal();
}

bool Contains(const std::vector<std::filesystem::path>& list, const std::filesystem::path& p) {
    for (const auto& e : list)
        if (e == p) return true;
    return false;
}

// The lock file at its path is still the one we hold (a folder removed and
// made again, as tests do, has a new lock file that nobody holds yet).
bool StillHeld(const Held& h) {
    struct stat st {};
    return ::stat((h.folder / kLockFileName).c_str(), &st) == 0 && st.st_dev == h.device && st.st_ino == h.inode;
}

// Temporary files of a writer that died mid-write: only names of our own
// prefix, so that nothing another program keeps here is ever taken.
void RemoveStaleTemporaryFiles(const std::filesystem::path& folder) {
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!IsTemporaryFileName(name)) continue;
        std::error_code typeError;
        // Real directories are skipped, but a link to one is removed as a link, without touching
        // its target.
        if (it->is_directory(typeError) && !it->is_symlink(typeError)) continue;
        std::error_code removeError;
        if (std::filesystem::remove(it->path(), removeError))
            Log::Message("Removed a temporary file left by an interrupted write: " + it->path().string());
        else if (removeError)
            Log::Warning("Cannot remove the stale temporary file " + it->path().string() + ": " +
                         removeError.message());
    }
}

// Reads the id the holder wrote into the lock file, for the message only: "4711" and a newline
// become " (process 4711)", an empty file becomes nothing.
std::string HolderOf(int fd) {
    char buf[32] = {};
    ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
    std::string pid(buf, n > 0 ? static_cast<std::size_t>(n) : 0);
    while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.pop_back();
    return pid.empty() ? std::string() : " (process " + pid + ")";
}

// Lock with the state's mutex held.
bool LockHeld(State& s, const std::filesystem::path& folder, std::string* message) {
    auto fail = [&](const std::string& why) {
        if (message) *message = why;
        return false;
    };
    // Comes before the held list, so read-only mode refuses even a folder whose lock we have.
    if (s.readOnly) return fail("the data folder " + folder.string() + " is open read-only");
    const std::filesystem::path key = Key(folder);
    if (Contains(s.refused, key))
        return fail("another Buff Arena is using the data folder " + folder.string() + "; nothing is saved there");
    // Must be searched before opening the file again: flock belongs to the open file, so a second
    // open in this same process would be refused by our own lock.
    for (std::size_t i = 0; i < s.held.size(); ++i) {
        if (s.held[i].folder != key) continue;
        if (StillHeld(s.held[i])) return true;
        ::close(s.held[i].fd);
        s.held.erase(s.held.begin() + static_cast<std::ptrdiff_t>(i));
        break;
    }
    std::error_code ec;
    std::filesystem::create_directories(key, ec);
    if (ec) return fail("cannot create the data folder " + folder.string() + ": " + ec.message());
    const std::filesystem::path lockFile = key / kLockFileName;
    // Opened without truncating, since the file may hold the id of the process that has the lock.
    // O_CLOEXEC keeps a program started from here from inheriting the descriptor and with it the
    // lock.
    int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return fail("cannot open the lock file " + lockFile.string() + ": " + std::strerror(errno));
    int r;
    do r = ::flock(fd, LOCK_EX | LOCK_NB);
    while (r != 0 && errno == EINTR);
    if (r != 0) {
        // errno is read here and on the next line, before HolderOf and close can overwrite it.
        const bool taken = errno == EWOULDBLOCK;
        const std::string why = std::strerror(errno);
        const std::string holder = taken ? HolderOf(fd) : std::string();
        ::close(fd);
        if (!taken) return fail("cannot lock " + lockFile.string() + ": " + why);
        s.refused.push_back(key);
        return fail("another Buff Arena" + holder + " is using the data folder " + folder.string() +
                    "; nothing is saved there");
    }
    struct stat st {};
    ::fstat(fd, &st);
    // Who holds it, for the message of the next one who tries.
    const std::string pid = std::to_string(::getpid()) + "\n";
    // Emptied first, because a shorter id would leave the tail of a longer one: 678 written over
    // 12345 would leave a stray 5. A failure only warns, as the lock itself already holds.
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size()))
        Log::Warning("Cannot note this process in " + lockFile.string() + ": " + std::strerror(errno));
    s.held.push_back({key, fd, st.st_dev, st.st_ino});
    // Only done once the lock is ours, when no other process that honours it can be in the middle
    // of a write here.
    RemoveStaleTemporaryFiles(key);
    return true;
}

}  // namespace

bool Lock(const std::filesystem::path& folder, std::string* message) {
    State& s = S();
    std::lock_guard guard(s.mutex);
    return LockHeld(s, folder, message);
}

bool Lock(std::string* message) { return Lock(DataFolder::Path(), message); }

// Drops the lock by closing its descriptor; a folder we do not hold is ignored, and the refused
// list is unchanged.
void Release(const std::filesystem::path& folder) {
    const std::filesystem::path key = Key(folder);
    State& s = S();
    std::lock_guard guard(s.mutex);
    for (std::size_t i = 0; i < s.held.size(); ++i) {
        if (s.held[i].folder != key) continue;
        ::close(s.held[i].fd);
        s.held.erase(s.held.begin() + static_cast<std::ptrdiff_t>(i));
        return;
    }
}

bool CanWrite() {
    const std::filesystem::path& folder = DataFolder::Path();
    State& s = S();
    std::lock_guard guard(s.mutex);
    // Read-only mode answers no quietly, without a log line or a counted failure.
    if (s.readOnly) return false;
    const std::filesystem::path key = Key(folder);
    // Noted before LockHeld can add the folder, so that only the first refusal is logged.
    const bool refusedBefore = Contains(s.refused, key);
    std::string why;
    if (LockHeld(s, folder, &why)) return true;
    // A folder another process holds is no failure: said once, then quiet.
    // Any other reason (a folder that cannot be made) fails the write that
    // asked.
    if (Contains(s.refused, key)) {
        if (!refusedBefore) Log::Warning("Data folder in use: " + why);
    } else {
        Log::Error("Cannot write the data folder: " + why);
        // Counted directly: NoteWriteFailure would lock the mutex this function already holds.
        ++s.failures;
    }
    return false;
}

// Does not try the lock itself; it is true only after an earlier Lock or CanWrite was refused for
// the current folder.
bool HeldElsewhere() {
    const std::filesystem::path key = Key(DataFolder::Path());
    State& s = S();
    std::lock_guard guard(s.mutex);
    return Contains(s.refused, key);
}

void SetReadOnly(bool on) {
    std::lock_guard guard(S().mutex);
    S().readOnly = on;
}

bool ReadOnly() {
    std::lock_guard guard(S().mutex);
    return S().readOnly;
}

void NoteWriteFailure() {
    std::lock_guard guard(S().mutex);
    ++S().failures;
}

int WriteFailures() {
    std::lock_guard guard(S().mutex);
    return S().failures;
}

// A throwaway folder need not survive a crash, so its writes skip the flush to disk.
FileFlush Flush() { return DataFolder::IsThrowaway() ? FileFlush::NoFlush : FileFlush::ToDisk; }

}  // namespace eng::DataFolderAccess
