// The page around the game: each call a few lines of JavaScript into the page's script.
#include "frontends/web/page.hpp"

#include <emscripten.h>

// clang-format off
EM_JS(double, hl_now_ms, (), { return performance.now(); });
EM_ASYNC_JS(void, hl_wait, (double ms), { await Hoverlance.wait(ms); });
EM_ASYNC_JS(int, hl_wait_frame, (double ms), { return (await Hoverlance.waitFrame(ms)) ? 1 : 0; });
EM_JS(int, hl_smooth_wanted, (), { return Hoverlance.smoothWanted() ? 1 : 0; });
EM_JS(double, hl_start_ms_since_midnight, (), { return Hoverlance.startMsSinceMidnight(); });
EM_JS(void, hl_present, (const uint32_t* rgba, int width, int height), {
    Hoverlance.present(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height);
});
EM_JS(void, hl_sharp_size, (int* size), {
    const to = [0, 0];
    Hoverlance.sharpSize(to);
    HEAP32[size >> 2] = to[0];
    HEAP32[(size >> 2) + 1] = to[1];
});
EM_JS(void, hl_present_sharp, (const uint32_t* rgba, int width, int height), {
    Hoverlance.presentSharp(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height);
});
EM_JS(int, hl_sharp_changed, (), { return Hoverlance.sharpChanged() ? 1 : 0; });
// `bits` are the host's flags (page.hpp), in the order of the names here: the page's script
// knows only what the key event said.
EM_JS(int, hl_next_key, (char* code, int code_size, char* key, int key_size, const int* bits), {
    const k = Hoverlance.nextKey();
    if (!k) return -1;
    stringToUTF8(k.code, code, code_size);
    stringToUTF8(k.key, key, key_size);
    const names = ['shift', 'ctrl', 'alt', 'numLock', 'altGraph', 'released', 'focusLost'];
    let flags = 0;
    names.forEach((name, i) => {
        if (k[name]) flags |= HEAP32[(bits >> 2) + i];
    });
    return flags;
});
EM_JS(double, hl_next_key_at, (), { return Hoverlance.nextKeyAt(); });
EM_JS(void, hl_speaker_changed, (const double* changes, int count, double now), {
    Hoverlance.speakerChanged(HEAPF64.subarray(changes >> 3, (changes >> 3) + count * 4), now);
});
EM_JS(int, hl_gamepad, (double* axes), {
    const pad = Hoverlance.gamepad();
    if (!pad) return -1;
    HEAPF64[axes >> 3] = pad.x;
    HEAPF64[(axes >> 3) + 1] = pad.y;
    return pad.buttons;
});
EM_JS(int, hl_replay_waiting, (), { return Hoverlance.replayWaiting() ? 1 : 0; });
EM_JS(int, hl_replay_size, (int part), { return Hoverlance.replayPart(part).length; });
EM_JS(void, hl_replay_copy, (int part, char* to), {
    HEAPU8.set(Hoverlance.replayPart(part), to);
});
EM_JS(void, hl_replay_taken, (), { Hoverlance.replayTaken(); });
EM_JS(void, hl_program_ended, (const char* message), {
    Hoverlance.programEnded(UTF8ToString(message));
});
EM_JS(int, hl_restart_wanted, (), { return Hoverlance.restartWanted() ? 1 : 0; });
EM_JS(void, hl_program_started, (int replay), { Hoverlance.programStarted(replay !== 0); });
EM_JS(void, hl_tell, (const char* message), { Hoverlance.status(UTF8ToString(message)); });
EM_JS(int, hl_record_wanted, (), { return Hoverlance.recordWanted() ? 1 : 0; });
EM_JS(void, hl_recording_started, (int ok), { Hoverlance.recordingStarted(ok !== 0); });
EM_JS(int, hl_stop_wanted, (), { return Hoverlance.stopWanted() ? 1 : 0; });
EM_JS(void, hl_recorded, (const char* bytes, int size), {
    Hoverlance.recorded(HEAPU8.subarray(bytes, bytes + size));
});
EM_JS(int, hl_state_request, (), { return Hoverlance.stateRequest(); });
EM_JS(int, hl_state_size, (), {
    const bytes = Hoverlance.stateBytes();
    return bytes ? bytes.length : 0;
});
EM_JS(void, hl_state_copy, (char* to), { HEAPU8.set(Hoverlance.stateBytes(), to); });
EM_JS(void, hl_state_taken, (), { Hoverlance.stateTaken(); });
EM_JS(void, hl_state_saved, (const char* bytes, int size), {
    Hoverlance.stateSaved(HEAPU8.subarray(bytes, bytes + size));
});
EM_JS(int, hl_bindings_size, (), { return Hoverlance.bindingsText().length * 3 + 1; });
EM_JS(void, hl_bindings_copy, (char* to, int size), {
    stringToUTF8(Hoverlance.bindingsText(), to, size);
});
// clang-format on

namespace web_frontend::page {

double now_ms() {
    return hl_now_ms();
}

void wait(double ms) {
    hl_wait(ms);
}

double start_ms_since_midnight() {
    return hl_start_ms_since_midnight();
}

void sharp_size(int& width, int& height) {
    int size[2] = {0, 0};
    hl_sharp_size(size);
    width = size[0];
    height = size[1];
}

void present_sharp(const uint32_t* rgba, int width, int height) {
    hl_present_sharp(rgba, width, height);
}

bool wait_frame(double ms) {
    return hl_wait_frame(ms) != 0;
}

bool smooth_wanted() {
    return hl_smooth_wanted() != 0;
}

bool sharp_changed() {
    return hl_sharp_changed() != 0;
}

void present(const uint32_t* rgba, int width, int height) {
    hl_present(rgba, width, height);
}

bool next_key(char* code, int code_size, char* key, int key_size, int& flags) {
    static constexpr int bits[] = {key_shift,     key_ctrl,     key_alt,       key_num_lock,
                                   key_alt_graph, key_released, key_focus_lost};
    flags = hl_next_key(code, code_size, key, key_size, bits);
    return flags >= 0;
}

double next_key_ms() {
    return hl_next_key_at();
}

void speaker_changed(const double* changes, int count, double now_clocks) {
    hl_speaker_changed(changes, count, now_clocks);
}

// With no gamepad, x and y come back as 0 and buttons as -1.
bool gamepad(double& x, double& y, int& buttons) {
    double axes[2] = {0.0, 0.0};
    buttons = hl_gamepad(axes);
    x = axes[0];
    y = axes[1];
    return buttons >= 0;
}

bool replay_waiting() {
    return hl_replay_waiting() != 0;
}

bool take_replay(std::string& name, std::string& text) {
    if (!replay_waiting()) {
        return false;
    }
    // Part 0 is the file's name, part 1 its bytes, both as the page read them.
    name.assign(static_cast<size_t>(hl_replay_size(0)), '\0');
    hl_replay_copy(0, name.data());
    text.assign(static_cast<size_t>(hl_replay_size(1)), '\0');
    hl_replay_copy(1, text.data());
    // Told last, because each size and copy call above asks the page for the part again.
    hl_replay_taken();
    return true;
}

void program_ended(const char* message) {
    hl_program_ended(message);
}

bool restart_wanted() {
    return hl_restart_wanted() != 0;
}

void program_started(bool replay) {
    hl_program_started(replay ? 1 : 0);
}

void tell(const std::string& message) {
    hl_tell(message.c_str());
}

bool record_wanted() {
    return hl_record_wanted() != 0;
}

void recording_started(bool ok) {
    hl_recording_started(ok ? 1 : 0);
}

bool stop_wanted() {
    return hl_stop_wanted() != 0;
}

void recorded(const std::string& bytes) {
    hl_recorded(bytes.data(), static_cast<int>(bytes.size()));
}

StateRequest state_request() {
    const int request = hl_state_request();
    return request == 1   ? StateRequest::save
           : request == 2 ? StateRequest::load
                          : StateRequest::none;
}

std::string state_to_load() {
    std::string bytes(static_cast<size_t>(hl_state_size()), '\0');
    if (!bytes.empty()) {
        hl_state_copy(bytes.data());
    }
    return bytes;
}

void state_taken() {
    hl_state_taken();
}

void state_saved(const std::string& bytes) {
    hl_state_saved(bytes.data(), static_cast<int>(bytes.size()));
}

std::string key_bindings() {
    const int size = hl_bindings_size();
    std::string text(static_cast<size_t>(size), '\0');
    hl_bindings_copy(text.data(), size);
    text.resize(text.find('\0'));
    return text;
}

}  // namespace web_frontend::page
