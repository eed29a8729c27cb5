// What the tests share: running the built program headless, and reading PNG images back.
#include "test_support.hpp"

#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace test_support {

namespace {

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

std::vector<nlohmann::json> read_dumps(std::istream& in) {
    std::vector<nlohmann::json> dumps;
    while ((in >> std::ws).peek() != std::char_traits<char>::eof()) {
        nlohmann::json j;
        in >> j;
        dumps.push_back(std::move(j));
    }
    return dumps;
}

std::string temp_dir() {
    char pattern[] = "/tmp/hoverlance-test-XXXXXX";
    const char* dir = mkdtemp(pattern);
    return dir != nullptr ? std::string(dir) : std::string("/tmp");
}

RunResult run_headless(const std::string& script, const std::string& extra_args) {
    return run_command(script, "--headless --script script.txt " + extra_args);
}

RunResult run_command(const std::string& script, const std::string& args, const std::string& out) {
    const std::string dir = temp_dir();
    {
        std::ofstream file(dir + "/script.txt", std::ios::binary);
        file << script;
    }
    const std::string command =
        "cd '" + dir + "' && '" + HOVERLANCE_BINARY + "' " + args + " " + out + " 2>err.txt";
    const int raw = std::system(command.c_str());
    RunResult r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = read_file(dir + "/out.txt");
    r.err = read_file(dir + "/err.txt");
    r.dir = dir;
    return r;
}

bool read_png(const std::string& path, Png& png) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) {
        return false;
    }
    png_structp p = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(p);
    if (setjmp(png_jmpbuf(p))) {
        png_destroy_read_struct(&p, &info, nullptr);
        std::fclose(f);
        return false;
    }
    png_init_io(p, f);
    png_read_info(p, info);
    png.width = static_cast<int>(png_get_image_width(p, info));
    png.height = static_cast<int>(png_get_image_height(p, info));
    const bool paletted =
        png_get_color_type(p, info) == PNG_COLOR_TYPE_PALETTE && png_get_bit_depth(p, info) == 8;
    if (!paletted) {
        png_destroy_read_struct(&p, &info, nullptr);
        std::fclose(f);
        return false;
    }
    png_colorp colours = nullptr;
    int count = 0;
    png_get_PLTE(p, info, &colours, &count);
    png.palette.clear();
    for (int i = 0; i < count; ++i) {
        png.palette.push_back(uint32_t{colours[i].red} << 16 | uint32_t{colours[i].green} << 8 |
                              colours[i].blue);
    }
    png.indices.assign(static_cast<size_t>(png.width) * png.height, 0);
    for (int y = 0; y < png.height; ++y) {
        png_read_row(p, &png.indices[static_cast<size_t>(y) * png.width], nullptr);
    }
    png_destroy_read_struct(&p, &info, nullptr);
    std::fclose(f);
    return true;
}

std::string to_menu(char adapter) {
    return std::string("key n\nwait 200\nkey ") + adapter + "\nwait 20000\nkey space\nwait 1000\n";
}

}  // namespace test_support
