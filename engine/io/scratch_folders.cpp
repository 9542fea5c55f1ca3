#include "engine/io/scratch_folders.h"

#include <pthread.h>
#include <semaphore.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/io/data_folder_access.h"

namespace eng::ScratchFolders {
namespace {

struct Registry {
    std::mutex mutex;
    std::vector<std::filesystem::path> live;
    bool installed = false;          // the signal cleanup is set up
    std::vector<std::string> swept;  // prefixes whose stale folders went
};

// The handler's word to the cleanup thread: which signal came (sem_post is
// one of the few calls a handler may make; the semaphore holds no file open).
sem_t g_stop;
volatile sig_atomic_t g_stopSignal = 0;
Registry* g_registry = nullptr;

void BeforeFork() { g_registry->mutex.lock(); }
void AfterForkInParent() { g_registry->mutex.unlock(); }
// A child of fork has no cleanup thread: it sets its own up when it makes a
// folder, and the parent's folders are not its own to remove.
void AfterForkInChild() {
    g_registry->mutex.unlock();
    g_registry->installed = false;
    g_registry->live.clear();
}

Registry& R() {
    static Registry* r = [] {
        g_registry = new Registry();  // outlives every static that may still remove a folder
        ::pthread_atfork(BeforeFork, AfterForkInParent, AfterForkInChild);
        return g_registry;
    }();
    return *r;
}

extern "C" void OnStopSignal(int sig) {
    const int saved = errno;
    g_stopSignal = sig;
    ::sem_post(&g_stop);
    errno = saved;
}

// The folders go on a thread of ours (the handler itself may do almost
// nothing), then the signal is raised again with its default action, so the
// process ends as the signal says.
void CleanupThread() {
    while (::sem_wait(&g_stop) != 0 && errno == EINTR) {}
    const int sig = g_stopSignal;
    RemoveAllNow();
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

// The default action, or our handler that a child of fork inherited.
bool Ours(const struct sigaction& a) { return a.sa_handler == SIG_DFL || a.sa_handler == OnStopSignal; }

void InstallSignalCleanup() {
    struct sigaction current {};
    bool any = false;
    for (int sig : {SIGINT, SIGTERM})
        if (::sigaction(sig, nullptr, &current) == 0 && Ours(current)) any = true;
    if (!any || ::sem_init(&g_stop, 0, 0) != 0) return;
    std::thread(CleanupThread).detach();
    struct sigaction act {};
    act.sa_handler = OnStopSignal;
    sigemptyset(&act.sa_mask);
    for (int sig : {SIGINT, SIGTERM}) {
        // A signal ignored (nohup) or handled by someone else stays theirs.
        if (::sigaction(sig, nullptr, &current) == 0 && Ours(current)) ::sigaction(sig, &act, nullptr);
    }
}

// "<prefix>-<digits>-XXXXXX": the process id, or 0 when name is no such folder.
pid_t OwnerOf(std::string_view name, std::string_view prefix) {
    if (name.size() < prefix.size() + 9 || name.substr(0, prefix.size()) != prefix || name[prefix.size()] != '-')
        return 0;
    std::string_view rest = name.substr(prefix.size() + 1);
    if (rest.size() < 8 || rest[rest.size() - 7] != '-') return 0;
    std::string_view digits = rest.substr(0, rest.size() - 7);
    pid_t pid = 0;
    for (char c : digits) {
        if (c < '0' || c > '9' || pid > 100'000'000) return 0;
        pid = pid * 10 + (c - '0');
    }
    return pid;
}

}  // namespace

int SweepStale(const std::string& prefix, const std::filesystem::path& in) {
    std::error_code ec;
    const std::filesystem::path folder = in.empty() ? std::filesystem::temp_directory_path(ec) : in;
    if (ec) return 0;
    int removed = 0;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const pid_t pid = OwnerOf(name, prefix);
        if (pid <= 0 || pid == ::getpid()) continue;
        struct stat st {};
        // Only real folders of this user, whose process is gone (a process id
        // taken again by another process keeps its folder: nothing is lost).
        if (::lstat(it->path().c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) continue;
        if (::kill(pid, 0) == 0 || errno != ESRCH) continue;
        std::error_code removeError;
        std::filesystem::remove_all(it->path(), removeError);
        if (removeError)
            Log::Warning("Cannot remove the scratch folder " + it->path().string() +
                         " of a stopped run: " + removeError.message());
        else ++removed;
    }
    return removed;
}

std::filesystem::path Make(const std::string& prefix, std::string* error) {
    if (prefix.empty() || prefix.find('/') != std::string::npos) {
        if (error) *error = "not a scratch folder prefix: \"" + prefix + "\"";
        return {};
    }
    Registry& r = R();
    {
        std::lock_guard lock(r.mutex);
        if (!r.installed) {
            r.installed = true;
            InstallSignalCleanup();
        }
        if (std::find(r.swept.begin(), r.swept.end(), prefix) == r.swept.end()) {
            r.swept.push_back(prefix);
            SweepStale(prefix);
        }
    }
    std::error_code ec;
    const std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
    if (ec) {
        if (error) *error = "no temporary folder: " + ec.message();
        return {};
    }
    std::string tmpl = (temp / (prefix + "-" + std::to_string(::getpid()) + "-XXXXXX")).string();
    if (!::mkdtemp(tmpl.data())) {
        if (error) *error = "cannot make a temporary data folder in " + temp.string() + ": " + std::strerror(errno);
        return {};
    }
    std::lock_guard lock(r.mutex);
    r.live.emplace_back(tmpl);
    return r.live.back();
}

bool Remove(const std::filesystem::path& folder, std::string* error) {
    Registry& r = R();
    {
        std::lock_guard lock(r.mutex);
        std::erase(r.live, folder);
    }
    DataFolderAccess::Release(folder);  // nobody writes it any more
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    if (ec && error) *error = ec.message();
    return !ec;
}

void RemoveAllNow() {
    Registry& r = R();
    std::vector<std::filesystem::path> live;
    {
        std::lock_guard lock(r.mutex);
        live.swap(r.live);
    }
    for (const auto& folder : live) {
        std::error_code ec;
        // A writer may still be adding files: a few tries.
        for (int attempt = 0; attempt < 5 && std::filesystem::exists(folder, ec); ++attempt)
            std::filesystem::remove_all(folder, ec);
    }
}

}  // namespace eng::ScratchFolders
