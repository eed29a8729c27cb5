// The speaker heard in the browser, made where it is played: this file alone (with the speaker's
// renderer) becomes speaker.wasm, which the page's AudioWorklet runs in the sound card's own
// time. The game's thread only posts the speaker's changes with their times, so it need not
// wake for the sound; the samples are the same as the window's and the WAVs', made by the same
// renderer.
#include <algorithm>
#include <cstdint>
#include <new>

#include "pc/speaker_renderer.hpp"

#define SPEAKER_EXPORT(name) extern "C" __attribute__((export_name(#name)))

namespace {

// No allocation here (the module brings no heap): the renderer lives in storage of its own and
// is made anew for another sample rate or a time gone back.
alignas(pc::SpeakerRenderer) unsigned char renderer_storage[sizeof(pc::SpeakerRenderer)];
pc::SpeakerRenderer* renderer = nullptr;
// The changes waiting for their time: a ring, the numbers as posted (all zero at the start, so
// the module carries no image of it), seconds of anything.
constexpr uint32_t ring_size = 1024;
double ring[ring_size][4];
uint32_t ring_head = 0;
uint32_t ring_tail = 0;
float block[pc::SpeakerRenderer::max_block];

pc::SpeakerEvent drive;    // the drive as the last change taken left it
bool drive_again = false;  // a new renderer takes the drive at its first block
bool quiet = true;         // nothing sounds and nothing is waiting to
float peak = 0.0f;         // the loudest sample of the last block

uint64_t as_clocks(double clocks) {
    return clocks > 0.0 ? static_cast<uint64_t>(clocks) : 0;
}

pc::SpeakerEvent as_event(const double (&numbers)[4]) {
    pc::SpeakerEvent e;
    e.clocks = as_clocks(numbers[0]);
    e.port61 = static_cast<uint8_t>(numbers[1]);
    e.channel2_mode = static_cast<uint8_t>(numbers[2]);
    e.channel2_count = static_cast<uint32_t>(numbers[3]);
    return e;
}

}  // namespace

// The speaker at `clocks` (the machine's timer clocks), at `rate_hz`: the drive carries on.
SPEAKER_EXPORT(speaker_start) void speaker_start(uint32_t rate_hz, double clocks) {
    if (renderer != nullptr) {
        renderer->~SpeakerRenderer();
    }
    renderer = new (renderer_storage) pc::SpeakerRenderer(rate_hz, as_clocks(clocks));
    drive_again = true;
}

// A change of the speaker; 1 when it came after its time was already heard (it counts at the
// next block's start) or found the ring full (it is lost), 0 when in time.
SPEAKER_EXPORT(speaker_change)
int speaker_change(double clocks, double port61, double mode, double count) {
    if (ring_tail - ring_head == ring_size) {
        return 1;
    }
    double(&numbers)[4] = ring[ring_tail % ring_size];
    numbers[0] = clocks;
    numbers[1] = port61;
    numbers[2] = mode;
    numbers[3] = count;
    ++ring_tail;
    quiet = false;
    return renderer != nullptr && as_clocks(clocks) < renderer->rendered_clocks() ? 1 : 0;
}

// The speaker's time up to which samples are made.
SPEAKER_EXPORT(speaker_rendered) double speaker_rendered() {
    return renderer == nullptr ? 0.0 : static_cast<double>(renderer->rendered_clocks());
}

// On to `clocks` without sound (the sound fell behind the game).
SPEAKER_EXPORT(speaker_skip) void speaker_skip(double clocks) {
    if (renderer != nullptr) {
        renderer->skip_to(as_clocks(clocks));
    }
}

// Where speaker_render puts its samples.
SPEAKER_EXPORT(speaker_block) float* speaker_block() {
    return block;
}

// Makes `count` samples from the end of the last block up to `end_clocks` into the block.
SPEAKER_EXPORT(speaker_render) void speaker_render(uint32_t count, double end_clocks) {
    const size_t n = std::min<size_t>(count, pc::SpeakerRenderer::max_block);
    if (renderer == nullptr) {
        std::fill(block, block + n, 0.0f);
        return;
    }
    renderer->render(block, n, as_clocks(end_clocks), [](uint64_t until, pc::SpeakerEvent& e) {
        if (drive_again) {
            drive_again = false;
            e = drive;
            return true;
        }
        if (ring_head == ring_tail) {
            return false;
        }
        e = as_event(ring[ring_head % ring_size]);
        if (e.clocks >= until) {
            return false;
        }
        ++ring_head;
        drive = e;
        return true;
    });
    peak = 0.0f;
    for (size_t i = 0; i < n; ++i) {
        peak = std::max(peak, block[i] < 0.0f ? -block[i] : block[i]);
    }
    // The timer's square wave through the speaker is a tone; anything else falls silent once
    // the cone has settled.
    const bool tone = (drive.port61 & 3) == 3;
    quiet = ring_head == ring_tail && !tone && peak < 1e-4f;
}

// 1 when nothing sounds and nothing waits to: the worklet may let the sound card go.
SPEAKER_EXPORT(speaker_quiet) int speaker_quiet() {
    return quiet ? 1 : 0;
}

// The loudest sample of the last block.
SPEAKER_EXPORT(speaker_peak) float speaker_peak() {
    return peak;
}
