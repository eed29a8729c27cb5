// Standard input for a live script, read straight from its file descriptor.
#include "frontends/headless/descriptor_input.hpp"

#include <unistd.h>

#include <cerrno>
#include <ios>

#include "frontends/common/stop_signals.hpp"

namespace headless {

DescriptorInput::int_type DescriptorInput::underflow() {
    for (;;) {
        const ssize_t n = ::read(fd_, buffer_.data(), buffer_.size());
        if (n > 0) {
            setg(buffer_.data(), buffer_.data(), buffer_.data() + n);
            return traits_type::to_int_type(buffer_[0]);
        }
        if (n == 0) {
            return traits_type::eof();
        }
        if (errno == EINTR) {
            if (frontend_common::stop_signal() != 0) {
                return traits_type::eof();
            }
            continue;
        }
        const int error = errno;
        std::ios_base::failure failure("cannot read");
        errno = error;
        throw failure;  // the stream takes it as badbit
    }
}

}  // namespace headless
