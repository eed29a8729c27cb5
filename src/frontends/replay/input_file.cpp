// Reading the player's files: only a regular file is read (a pipe, a device or a folder would
// block or never end), in bounded pieces, and a stop signal ends any read at once.
#include "frontends/replay/input_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "frontends/common/stop_signals.hpp"

namespace replay {

namespace {

// Opens a path, makes sure it is a regular file and reads it in pieces. InputFile holds the
// descriptor from open to destruction, and read_whole_file drives it: open, compare the size with
// the limit, then read until a count of 0. Failures return with their text in problem, while
// stopped() and not_regular() tell the caller which kind it was.
std::string what_it_is(mode_t mode) {
    if (S_ISDIR(mode)) {
        return "is a folder, not a file";
    }
    if (S_ISFIFO(mode) || S_ISSOCK(mode)) {
        return "is a pipe, not a file";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "is a device, not a file";
    }
    return "is not a regular file";
}

}  // namespace

InputFile::~InputFile() {
    // The descriptor is also closed here when open returned false after fstat or the type test.
    if (descriptor_ >= 0) {
        ::close(descriptor_);
    }
}

bool InputFile::open(const std::string& path, std::string& problem) {
    // Without waiting: opening a pipe for reading would otherwise wait for a writer.
    descriptor_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor_ < 0) {
        problem = std::strerror(errno);
        return false;
    }
    struct stat status {};
    // Asking the descriptor rather than the path judges the very file that will be read, even if
    // the path is replaced meanwhile.
    if (::fstat(descriptor_, &status) != 0) {
        problem = std::strerror(errno);
        return false;
    }
    if (!S_ISREG(status.st_mode)) {
        not_regular_ = true;
        problem = what_it_is(status.st_mode);
        return false;
    }
    size_ = static_cast<uint64_t>(status.st_size);
    return true;
}

long InputFile::read(char* into, size_t count, std::string& problem) {
    for (;;) {
        // Tested before every attempt, so a read interrupted by a stop signal comes back here and
        // ends, while one interrupted by another signal is tried again.
        if (frontend_common::stop_signal() != 0) {
            stopped_ = true;
            problem = "stopped by a signal";
            return -1;
        }
        const ssize_t got = ::read(descriptor_, into, count);
        if (got >= 0) {
            return static_cast<long>(got);
        }
        if (errno != EINTR) {
            problem = std::strerror(errno);
            return -1;
        }
    }
}

bool InputFile::rewind(std::string& problem) {
    return seek(0, problem);
}

bool InputFile::seek(uint64_t offset, std::string& problem) {
    // An offset equal to size_ is allowed and leads to the end. A larger one never reaches lseek,
    // so errno is used only when lseek itself failed.
    if (offset > size_ ||
        ::lseek(descriptor_, static_cast<off_t>(offset), SEEK_SET) != static_cast<off_t>(offset)) {
        problem = offset > size_ ? "the file is shorter than it was" : std::strerror(errno);
        return false;
    }
    return true;
}

WholeFile read_whole_file(const std::string& path, size_t limit, std::string& bytes,
                          std::string& problem) {
    InputFile file;
    if (!file.open(path, problem)) {
        // The text for a folder, pipe or device is complete already; a system reason becomes
        // "cannot be read: Permission denied".
        if (!file.not_regular()) {
            problem = "cannot be read: " + problem;
        }
        return WholeFile::refused;
    }
    if (file.size() > limit) {
        problem = "is larger than " + size_words(limit) + ", the most that is read";
        return WholeFile::refused;
    }
    // Cleared only now, so a refusal above leaves the caller's bytes untouched; a later failure
    // leaves the part read so far.
    bytes.clear();
    char piece[1 << 16];
    for (;;) {
        const long got = file.read(piece, sizeof piece, problem);
        if (got < 0) {
            if (file.stopped()) {
                return WholeFile::stopped;
            }
            problem = "cannot be read: " + problem;
            return WholeFile::refused;
        }
        // The end is a count of 0, not the size seen at open, so a short piece does not end the
        // loop.
        if (got == 0) {
            return WholeFile::read;
        }
        // Tested before appending, so bytes never exceeds limit: with a limit of 100000, 65536
        // held and 40000 more are refused.
        if (bytes.size() + static_cast<size_t>(got) > limit) {
            // it grew while it was read
            problem = "is larger than " + size_words(limit) + ", the most that is read";
            return WholeFile::refused;
        }
        bytes.append(piece, static_cast<size_t>(got));
    }
}

std::string size_words(size_t bytes) {
    // 8388608 gives "8 MiB", but 1572864 is no whole number of MiB and stays in bytes. The first
    // test keeps 0, which also divides evenly, at "0 bytes".
    if (bytes >= (size_t{1} << 20) && bytes % (size_t{1} << 20) == 0) {
        return std::to_string(bytes >> 20) + " MiB";
    }
    return std::to_string(bytes) + " bytes";
}

}  // namespace replay
