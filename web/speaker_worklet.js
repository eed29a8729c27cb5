// The PC speaker made and played in the sound card's own time. The game's thread posts the
// speaker's changes with their times on the machine's clock, a batch each time it sleeps, and
// the clock's reading then; this worklet makes the samples from them with the speaker's
// renderer (speaker.wasm, the same as the window's), a fixed latency behind the machine's
// clock, so that every change has come before its time is heard. The game need not wake for
// the sound. After two seconds with nothing to hear it tells the page, which lets the sound
// card go until the next change.
'use strict';

const timerHz = 1193182; // the machine's timer clocks a second
// Behind the machine's clock by this much: a batch of changes is posted when the game sleeps,
// moments after they were made, and reaches this thread a little later still.
const latencySeconds = 0.05;
// Further apart than this, the sound leaves the time it stood at and takes the clock's (the
// context was suspended, a tab slept, another program started with another clock).
const resyncSeconds = 0.15;
const restSeconds = 2;

class SpeakerProcessor extends AudioWorkletProcessor {
    constructor(options) {
        super();
        const module = options.processorOptions.module;
        this.speaker = new WebAssembly.Instance(module, {}).exports;
        if (this.speaker._initialize) {
            this.speaker._initialize();
        }
        this.block = new Float32Array(this.speaker.memory.buffer, this.speaker.speaker_block(),
            4096);
        // The sound card's time minus the machine's, in clocks: the least seen, as a batch
        // comes at its reading or later, rising slowly to follow the two clocks' drift.
        this.offset = null;
        this.started = false;
        this.batches = 0;
        this.samples = 0; // samples made that were not silence
        this.loudest = 0;
        this.late = 0; // changes that came after their time was heard
        this.quietSamples = 0;
        this.told = false;
        this.port.onmessage = (e) => this.take(e.data);
    }

    report() {
        return { samples: this.samples, loudest: this.loudest, late: this.late,
            batches: this.batches };
    }

    take(data) {
        if (data === 'report') {
            this.port.postMessage({ report: this.report() });
            return;
        }
        this.batches++;
        // The page took the sound card back for these changes: two silent seconds from here
        // before it is let go again, whatever they did.
        this.quietSamples = 0;
        this.told = false;
        const seen = currentTime * timerHz - data.now;
        if (this.offset === null || seen < this.offset ||
            seen > this.offset + resyncSeconds * timerHz) {
            this.offset = seen;
        } else {
            this.offset += (seen - this.offset) / 64;
        }
        const e = data.events;
        for (let i = 0; i + 3 < e.length; i += 4) {
            this.late += this.speaker.speaker_change(e[i], e[i + 1], e[i + 2], e[i + 3]);
        }
    }

    process(inputs, outputs) {
        const out = outputs[0][0];
        const n = out.length;
        if (this.offset !== null) {
            this.make(out, n);
        } else {
            this.quietSamples += n;
        }
        if (this.quietSamples >= restSeconds * sampleRate && !this.told) {
            this.told = true;
            this.port.postMessage({ quiet: this.report() });
        }
        return true;
    }

    // `n` samples into `out`, covering the machine's time from where the last block ended.
    make(out, n) {
        const step = n * timerHz / sampleRate;
        const due = currentTime * timerHz - this.offset - latencySeconds * timerHz;
        const at = this.speaker.speaker_rendered();
        if (!this.started || due < at - resyncSeconds * timerHz) {
            this.speaker.speaker_start(sampleRate, due);
            this.started = true;
        } else if (due > at + resyncSeconds * timerHz) {
            this.speaker.speaker_skip(due);
        }
        // A block a little longer or shorter follows the drift between the two clocks; the
        // pitch moves by less than a fiftieth of a semitone.
        const from = this.speaker.speaker_rendered();
        const pull = Math.max(-step / 1000, Math.min(step / 1000, (due - from) / 64));
        const wasQuiet = this.speaker.speaker_quiet();
        if (wasQuiet) {
            // Nothing sounds: the time moves on without the renderer's work.
            this.speaker.speaker_skip(from + step + pull);
            this.quietSamples += n;
            return;
        }
        this.speaker.speaker_render(n, from + step + pull);
        out.set(this.block.subarray(0, n));
        const peak = this.speaker.speaker_peak();
        this.loudest = Math.max(this.loudest, peak);
        if (peak > 0) {
            this.samples += n;
        }
        if (this.speaker.speaker_quiet()) {
            this.quietSamples += n;
        } else {
            this.quietSamples = 0;
            this.told = false;
        }
    }
}

registerProcessor('speaker', SpeakerProcessor);
