// Standard input for a live script, read straight from its file descriptor.
#pragma once

#include <array>
#include <streambuf>

namespace headless {

// A stream buffer over a file descriptor that reads what has arrived, so that a line is taken
// as soon as it is written. A stop signal cuts a wait for more short (the stream ends), and a
// read error is one (the stream's badbit, errno saying which) rather than the end of the input.
class DescriptorInput : public std::streambuf {
  public:
    explicit DescriptorInput(int fd) : fd_(fd) {}

  protected:
    int_type underflow() override;

  private:
    int fd_;
    std::array<char, 4096> buffer_{};
};

}  // namespace headless
