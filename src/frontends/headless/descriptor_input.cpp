// Standard input for a live script, read straight from its file descriptor.
#include "frontends/headless/descriptor_input.hpp"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <ios>

#include "frontends/common/stop_signals.hpp"

namespace headless {

DescriptorInput::int_type DescriptorInput::underflow() {
    for (;;) {
        // A stop signal interrupts a wait that has begun; one that came just before it (while
        // the last line was being run) interrupts nothing. So look for one first, and wait for
        // input a tenth of a second at a time, so that one coming between the look and the wait
        // is seen at the next look.
        if (frontend_common::stop_signal() != 0) {
            return traits_type::eof();
        }
        pollfd waiting{fd_, POLLIN, 0};
        const int ready = ::poll(&waiting, 1, 100);
        if (ready == 0 || (ready < 0 && errno == EINTR)) {
            continue;
        }
        const ssize_t n = ::read(fd_, buffer_.data(), buffer_.size());
        if (n > 0) {
            setg(buffer_.data(), buffer_.data(), buffer_.data() + n);
            return traits_type::to_int_type(buffer_[0]);
        }
        if (n == 0) {
            return traits_type::eof();
        }
        if (errno == EINTR) {
            continue;
        }
        const int error = errno;
        std::ios_base::failure failure("cannot read");
        errno = error;
        throw failure;  // the stream takes it as badbit
    }
}

}  // namespace headless
