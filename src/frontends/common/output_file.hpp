// The files the program writes (settings, screenshots, dumps, sound, states, replays): each
// written beside its place and renamed over it once whole, so that a full disk or a run cut
// short leaves the old file as it was, never half of a new one.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace frontend_common {

class OutputFile {
  public:
    OutputFile() = default;
    ~OutputFile();  // one never committed is thrown away: the old file stays
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Starts a new `path`: a temporary file in its folder (the folder of the file a symbolic
    // link points to, so that the link stays). A device or a pipe is written as it is, there is
    // nothing to keep. False, with the system's reason in `error`, when it cannot be made.
    // `in_sight`: the temporary file is PATH.part, there for the player to find if the program
    // is killed before it commits (a recording streamed as the session goes).
    bool open(const std::string& path, std::string& error, bool in_sight = false);

    // Where the bytes go until commit.
    std::FILE* stream() const { return file_; }

    // Puts the file in its place once every byte is written: over the old one, or with
    // `replace` false only where there is none yet (else false with errno EEXIST). False, with
    // the system's reason, when a byte did not reach the file; the old file is then untouched.
    bool commit(std::string& error, bool replace = true);

    // Closes the stream and leaves the temporary file as it stands: the part that was written,
    // where it can be found.
    void keep_part();

    // The file that is written: `path` or, through a symbolic link, the file it points to.
    const std::string& target() const { return target_; }

  private:
    void discard();

    std::string target_;
    std::string temporary_;  // empty when written in place
    std::FILE* file_ = nullptr;
};

// `bytes` as the whole of `path`, through an OutputFile. False with the system's reason.
bool write_whole_file(const std::string& path, std::string_view bytes, std::string& error);

// Whether `path` can be made before a run starts: its folder is there and it is not a folder
// itself. False with why, so that a run is not flown through to fail at its end.
bool can_make(const std::string& path, std::string& error);

// Whether two paths name the same regular file (the same device and inode, whatever the names
// and the links on the way); false when either is not there, or is a terminal, a pipe or a
// device (which one run may well read and write).
bool same_file(const std::string& a, const std::string& b);

}  // namespace frontend_common
