/*
 * Loads a regular file into a byte vector or a string, both through the template Read. It opens
 * the file, checks type and size on the open descriptor, sizes the buffer once and fills it in a
 * loop.
 */
#include "engine/io/file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace eng {

namespace {

template <class Buffer>
bool Read(const std::filesystem::path& p, std::uint64_t maxBytes, Buffer& out, std::string& error,
          std::string_view what) {
    // O_NONBLOCK: opening a FIFO must not wait for a writer; fstat refuses it next.
    int fd = ::open(p.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot open " + p.string() + ": " + std::strerror(errno);
        return false;
    }
    // Closes the descriptor on every return below, the early failures included.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = "not a regular file: " + p.string();
        return false;
    }
    if (static_cast<std::uint64_t>(st.st_size) > maxBytes) {
        error = p.string() + " is " + std::to_string(st.st_size) + " bytes, over the limit of " +
                std::to_string(maxBytes) + " for " + std::string(what);
        return false;
    }
    // The size seen by fstat is final: bytes appended later are not read, and an empty file skips
    // the loop and succeeds.
    out.resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    while (got < out.size()) {
        // A read may deliver less than asked: of 10 bytes, 6 may come first, then the next call
        // asks for 4 at offset 6.
        ssize_t n = ::read(fd, out.data() + got, out.size() - got);
        if (n < 0 && errno == EINTR) continue;
        // Zero means the end came before the expected size, and errno says nothing then.
        if (n <= 0) {
            error = "cannot read " + p.string() +
                    (n < 0 ? std::string(": ") + std::strerror(errno) : ": it shrank while read");
            return false;
        }
        got += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

bool ReadFileWhole(const std::filesystem::path& file, std::uint64_t maxBytes, std::vector<std::uint8_t>& out,
                   std::string& error, std::string_view what) {
    return Read(file, maxBytes, out, error, what);
}

bool ReadFileWhole(const std::filesystem::path& file, std::uint64_t maxBytes, std::string& out, std::string& error,
                   std::string_view what) {
    return Read(file, maxBytes, out, error, what);
}

}  // namespace eng
