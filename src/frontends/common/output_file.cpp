// The files the program writes, each written beside its place and renamed over it once whole.
#include "frontends/common/output_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace frontend_common {

namespace {

std::string folder_of(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a path ends at once its symbolic links are followed; the path itself when it is not
// a link, or a link to nothing yet (then the link is what gets replaced).
std::string followed(const std::string& path) {
    struct stat link {};
    if (lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) {
        return path;
    }
    char real[PATH_MAX];
    if (realpath(path.c_str(), real) == nullptr) {
        return path;
    }
    return real;
}

}  // namespace

OutputFile::~OutputFile() {
    discard();
}

void OutputFile::discard() {
    if (file_ != nullptr) {
        std::fclose(file_);
        file_ = nullptr;
    }
    if (!temporary_.empty()) {
        unlink(temporary_.c_str());
        temporary_.clear();
    }
}

void OutputFile::keep_part() {
    temporary_.clear();
    discard();
}

bool OutputFile::open(const std::string& path, std::string& error, bool in_sight) {
    discard();
    // A name for an open descriptor (/dev/stdout, /dev/fd/3, /proc/self/fd/3) means that one,
    // whatever file it is open on.
    const bool descriptor = path.rfind("/dev/", 0) == 0 || path.rfind("/proc/", 0) == 0;
    target_ = descriptor ? path : followed(path);
    struct stat old {};
    const bool there = stat(target_.c_str(), &old) == 0;
    if (there && S_ISDIR(old.st_mode)) {
        error = std::strerror(EISDIR);
        return false;
    }
    if (there && (descriptor || !S_ISREG(old.st_mode))) {
        // A device or a pipe (/dev/null, a terminal): nothing there to keep whole.
        file_ = std::fopen(target_.c_str(), "wb");
        if (file_ == nullptr) {
            error = std::strerror(errno);
            return false;
        }
        return true;
    }
    // A hidden name in the same folder, so that the rename stays on one file system.
    const std::string folder = folder_of(target_);
    const std::string name = target_.substr(target_.rfind('/') + 1);
    static unsigned counter = 0;
    int fd = -1;
    if (in_sight) {
        temporary_ = target_ + ".part";
        fd =
            ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
    }
    for (int attempt = 0; !in_sight && attempt < 100 && fd < 0; ++attempt) {
        temporary_ = folder + "/." + name + "." + std::to_string(getpid()) + "-" +
                     std::to_string(++counter) + ".part";
        // 0666 less the umask, as a file written in place gets; the old file's own mode if it
        // has one (a settings file kept private stays private).
        fd = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) {
            break;
        }
    }
    if (fd < 0) {
        error = std::strerror(errno);
        temporary_.clear();
        return false;
    }
    if (there) {
        fchmod(fd, old.st_mode & 07777);
    }
    file_ = fdopen(fd, "wb");
    if (file_ == nullptr) {
        error = std::strerror(errno);
        close(fd);
        discard();
        return false;
    }
    return true;
}

bool OutputFile::commit(std::string& error, bool replace) {
    if (file_ == nullptr) {
        error = std::strerror(EBADF);
        return false;
    }
    // Any byte that did not reach the file, the last buffer's and the close's included.
    const bool written = std::ferror(file_) == 0 && std::fflush(file_) == 0;
    const int write_errno = errno;
    const bool closed = std::fclose(file_) == 0;
    const int close_errno = errno;
    file_ = nullptr;
    if (!written || !closed) {
        error = std::strerror(!written ? (write_errno != 0 ? write_errno : EIO) : close_errno);
        discard();
        return false;
    }
    if (temporary_.empty()) {
        return true;
    }
    if (replace) {
        if (std::rename(temporary_.c_str(), target_.c_str()) != 0) {
            error = std::strerror(errno);
            discard();
            return false;
        }
    } else {
        // A new file only: a second name for the whole one, refused if the name is taken.
        if (link(temporary_.c_str(), target_.c_str()) != 0) {
            const int why = errno;
            error = std::strerror(why);
            discard();
            errno = why;
            return false;
        }
        unlink(temporary_.c_str());
    }
    temporary_.clear();
    return true;
}

bool write_whole_file(const std::string& path, std::string_view bytes, std::string& error) {
    OutputFile out;
    if (!out.open(path, error)) {
        return false;
    }
    if (!bytes.empty() && std::fwrite(bytes.data(), bytes.size(), 1, out.stream()) != 1) {
        error = std::strerror(errno);
        return false;
    }
    return out.commit(error);
}

bool can_make(const std::string& path, std::string& error) {
    const std::string target = followed(path);
    struct stat s {};
    if (stat(target.c_str(), &s) == 0) {
        if (S_ISDIR(s.st_mode)) {
            error = "is a folder";
            return false;
        }
        return true;
    }
    const std::string folder = folder_of(target);
    if (stat(folder.c_str(), &s) != 0) {
        error = "its folder " + folder + " is not there";
        return false;
    }
    if (!S_ISDIR(s.st_mode)) {
        error = folder + " is not a folder";
        return false;
    }
    return true;
}

bool same_file(const std::string& a, const std::string& b) {
    struct stat sa {
    }, sb{};
    return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && S_ISREG(sa.st_mode) &&
           sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

}  // namespace frontend_common
