// A replay played on the page: the recorded time kept to the page's real time, so the replay
// plays as fast as it was played, the page taking its turns and the sound fed as it goes.
#pragma once

#include <cstdint>

#include "frontends/replay/session.hpp"
#include "frontends/web/web_host.hpp"

namespace web_frontend {

class PagePacing : public replay::Pacing {
  public:
    explicit PagePacing(WebHost& page) : page_(page) {}

    void start(uint64_t recorded_clocks) override;
    // Waits until the page's time has caught up with the recording's, feeding the sound.
    void keep_pace(uint64_t recorded_clocks) override;

  private:
    WebHost& page_;
    uint64_t start_clocks_ = 0;
    double start_ms_ = 0.0;
};

}  // namespace web_frontend
