// Screenshots of the window: where they go, what they are called, and the PNG itself.
#include "frontends/sdl/screenshot_file.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "frontends/common/output_file.hpp"
#include "frontends/png/rgb_png.hpp"

namespace sdl_frontend {

namespace {

// Follows symbolic links, so a link to a folder counts as one; a path that cannot be looked up
// counts as no folder.
bool is_folder(const std::string& path) {
    struct stat s {};
    return stat(path.c_str(), &s) == 0 && S_ISDIR(s.st_mode);
}

}  // namespace

// Takes the first line with a usable value. A line with no closing quote, or whose value is
// neither under $HOME nor absolute, is passed over and the search goes on.
std::string pictures_dir_from(std::string_view user_dirs, const std::string& home) {
    constexpr std::string_view key = "XDG_PICTURES_DIR=\"";
    size_t at = 0;
    while (at < user_dirs.size()) {
        size_t end = user_dirs.find('\n', at);
        if (end == std::string_view::npos) {
            end = user_dirs.size();
        }
        std::string_view line = user_dirs.substr(at, end - at);
        // Moved on before the checks below, so that each `continue` goes to the next line. After a
        // last line without a newline it lands one past the end, which ends the loop.
        at = end + 1;
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) {
            line.remove_prefix(1);
        }
        if (line.substr(0, key.size()) != key) {
            continue;
        }
        line.remove_prefix(key.size());
        const size_t close = line.find('"');
        if (close == std::string_view::npos) {
            continue;
        }
        const std::string_view value = line.substr(0, close);
        // The name must end there: with home /home/u, "$HOME/Shots" gives /home/u/Shots, while
        // "$HOMES/Shots" is passed over.
        if (value.substr(0, 5) == "$HOME" && (value.size() == 5 || value[5] == '/')) {
            return home + std::string(value.substr(5));
        }
        if (!value.empty() && value.front() == '/') {
            return std::string(value);
        }
    }
    return "";
}

std::string pictures_dir() {
    const char* home = std::getenv("HOME");
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (home == nullptr || home[0] == '\0') {
        return "";
    }
    // A relative XDG_CONFIG_HOME is ignored, as an unset one is.
    const std::string base = config != nullptr && config[0] == '/' ? std::string(config)
                                                                   : std::string(home) + "/.config";
    // If the file cannot be opened, the text stays empty and so does the folder found in it.
    std::ifstream in(base + "/user-dirs.dirs");
    std::ostringstream text;
    text << in.rdbuf();
    const std::string dir = pictures_dir_from(text.str(), home);
    return !dir.empty() && is_folder(dir) ? dir : "";
}

std::string screenshot_name(const std::tm& local, int nth) {
    char stamp[32];
    // tm_year counts from 1900 and tm_mon from 0: 124, 2, 5 at 09:07:03 gives 20240305-090703.
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    std::string name = std::string("hoverlance-") + stamp;
    if (nth > 1) {
        name += '-';
        name += std::to_string(nth);
    }
    return name + ".png";
}

bool save_screenshot(const std::string& dir, const RgbPicture& picture, std::string& path,
                     std::string& error) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const std::string prefix = dir.empty() ? "" : dir + (dir.back() == '/' ? "" : "/");
    // A folder the player named and has not made yet is made, as a save's folder is.
    std::error_code made;
    // create_directories also returns false for a folder that already exists, so only a set error
    // code means failure.
    if (!dir.empty() && !std::filesystem::create_directories(dir, made) && made) {
        error = "cannot make the folder " + dir + ": " + made.message();
        return false;
    }
    // The time is read once, before the loop, so every try shares one stamp and only the suffix
    // changes, up to -999.
    for (int nth = 1; nth < 1000; ++nth) {
        path = prefix + screenshot_name(local, nth);
        // A new file only, never over one already there (another screenshot of this second).
        struct stat there {};
        // lstat sees the link itself, so even a dangling link counts as a name taken.
        if (lstat(path.c_str(), &there) == 0) {
            continue;
        }
        frontend_common::OutputFile file;
        if (!file.open(path, error)) {
            error = path + ": " + error;
            return false;
        }
        if (!png_file::write_rgb_png(file.stream(), picture.width, picture.height,
                                     picture.rgb.data(), error)) {
            error = path + ": " + error;
            return false;
        }
        if (!file.commit(error, false)) {
            // errno is that of the commit: another call put in between could change it and turn a
            // retry into a failure.
            if (errno == EEXIST) {
                continue;  // taken meanwhile
            }
            error = path + ": " + error;
            return false;
        }
        return true;
    }
    error = prefix + ": too many screenshots in one second";
    return false;
}

}  // namespace sdl_frontend
