// The game fuzzer's seed corpus: each recorded flight given as the fuzzer's bytes.
// Usage: make_seeds OUT_DIR SCRIPT...
#include <fstream>
#include <iostream>
#include <string>

#include "frontends/headless/script.hpp"
#include "fuzz/flight_bytes.hpp"

// Stops at the first script that fails, leaving the seeds already written: 2 for bad usage or an
// unreadable script, 1 for a failed write.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: make_seeds OUT_DIR SCRIPT...\n";
        return 2;
    }
    const std::string out_dir = argv[1];
    for (int i = 2; i < argc; ++i) {
        const std::string path = argv[i];
        std::ifstream in(path);
        std::vector<headless::Command> commands;
        headless::ScriptError error;
        if (!in || !headless::parse_script(in, commands, error)) {
            std::cerr << path << ":" << error.line << ": " << error.problem << "\n";
            return 2;
        }
        const std::vector<uint8_t> bytes = fuzz::bytes_from_script(commands);
        // With no slash, npos + 1 wraps to 0 and the whole path is the name; "a/b.txt" gives
        // "b.txt". Scripts of the same name in different directories overwrite one another's seed.
        const std::string name = path.substr(path.find_last_of('/') + 1);
        // The stream creates the file but not its directory, so OUT_DIR must already exist.
        std::ofstream out(out_dir + "/" + name + ".flight", std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::cerr << out_dir << ": cannot write the seed of " << path << "\n";
            return 1;
        }
    }
    return 0;
}
