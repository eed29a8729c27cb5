// The speaker's samples played in the sound card's own time. The game's thread hands them over
// in blocks, unevenly (it sleeps between its frames); a cushion of them is gathered before the
// sound starts and again after it ran dry, and a backlog beyond what the cushion needs (the
// sound card's clock running a little slower than the game's) is dropped.
'use strict';

// More than two of the game's longest sleeps while it sounds (20 ms, web_host.cpp).
const cushionSeconds = 0.045;
const backlogSeconds = 0.25;

class SpeakerProcessor extends AudioWorkletProcessor {
    constructor() {
        super();
        this.blocks = [];
        this.offset = 0; // samples of the first block already played
        this.queued = 0; // samples waiting, the first block's played ones not counted
        this.playing = false;
        this.port.onmessage = (e) => {
            this.blocks.push(e.data);
            this.queued += e.data.length;
            if (this.queued > backlogSeconds * sampleRate) {
                this.drop(this.queued - cushionSeconds * sampleRate);
            }
        };
    }

    drop(count) {
        while (count > 0 && this.blocks.length > 0) {
            const left = this.blocks[0].length - this.offset;
            const n = Math.min(left, count);
            this.offset += n;
            this.queued -= n;
            count -= n;
            if (this.offset === this.blocks[0].length) {
                this.blocks.shift();
                this.offset = 0;
            }
        }
    }

    process(inputs, outputs) {
        const out = outputs[0][0];
        let i = 0;
        if (!this.playing && this.queued >= cushionSeconds * sampleRate) {
            this.playing = true;
        }
        while (this.playing && i < out.length && this.blocks.length > 0) {
            const block = this.blocks[0];
            const n = Math.min(out.length - i, block.length - this.offset);
            out.set(block.subarray(this.offset, this.offset + n), i);
            i += n;
            this.offset += n;
            this.queued -= n;
            if (this.offset === block.length) {
                this.blocks.shift();
                this.offset = 0;
            }
        }
        if (i < out.length) {
            out.fill(0, i);
            if (this.playing) {
                // Ran dry: gather the cushion again, and tell the page (the test counts these).
                this.playing = false;
                this.port.postMessage('dry');
            }
        }
        return true;
    }
}

registerProcessor('speaker', SpeakerProcessor);
