// Reading the player's files: only a regular file is read (a pipe, a device or a folder would
// block or never end), in bounded pieces, and a stop signal ends any read at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace replay {

class InputFile {
  public:
    InputFile() = default;
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    ~InputFile();

    // Opens `path` if it is a regular file; otherwise false, with `problem` saying what it is
    // instead or why it cannot be read ("is a folder, not a file", "Permission denied").
    bool open(const std::string& path, std::string& problem);
    // Up to `count` bytes into `into`: how many (0 at the end of the file), or -1 with `problem`
    // on a read error or when a stop signal came (stopped() then says so).
    long read(char* into, size_t count, std::string& problem);
    // Back to the first byte.
    bool rewind(std::string& problem);
    // To the byte `offset` from the start (a place read before).
    bool seek(uint64_t offset, std::string& problem);
    uint64_t size() const { return size_; }
    bool stopped() const { return stopped_; }
    bool not_regular() const { return not_regular_; }  // open refused what the path is

  private:
    int descriptor_ = -1;
    uint64_t size_ = 0;
    bool stopped_ = false;
    bool not_regular_ = false;
};

enum class WholeFile { read, refused, stopped };

// The whole of a regular file of at most `limit` bytes; otherwise `problem` says why not (the
// limit, what the path is instead, the system's reason).
WholeFile read_whole_file(const std::string& path, size_t limit, std::string& bytes,
                          std::string& problem);

// A size in the words the limits are stated in: "8 MiB", "4096 bytes".
std::string size_words(size_t bytes);

}  // namespace replay
