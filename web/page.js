// The page around the game: the canvas, the keys' queue, the sound, the gamepad, the buttons.
// The web host (src/frontends/web) calls the functions of `Hoverlance`; nothing here knows the
// game.
'use strict';

const Hoverlance = (() => {
    const canvas = document.getElementById('screen');
    const context = canvas.getContext('2d', { alpha: false });
    const stage = document.getElementById('stage');
    const overlay = document.getElementById('overlay');
    const muteButton = document.getElementById('mute');
    const params = new URLSearchParams(location.search);

    let image = null;
    let frames = 0;
    const keys = [];
    const keysKept = 64; // a player typing ahead of the game: the PC's own buffer holds 15

    // --- the clock ---

    function startMsSinceMidnight() {
        const clock = /^(\d\d):(\d\d):(\d\d)$/.exec(params.get('clock') || '');
        if (clock) {
            return ((+clock[1] * 60 + +clock[2]) * 60 + +clock[3]) * 1000;
        }
        const d = new Date();
        return ((d.getHours() * 60 + d.getMinutes()) * 60 + d.getSeconds()) * 1000 +
            d.getMilliseconds();
    }

    // --- the screen ---

    function present(rgba, width, height) {
        if (image === null || image.width !== width || image.height !== height) {
            canvas.width = width;
            canvas.height = height;
            image = context.createImageData(width, height);
        }
        image.data.set(rgba);
        context.putImageData(image, 0, 0);
        frames++;
    }

    function toggleFullscreen() {
        if (document.fullscreenElement) {
            document.exitFullscreen();
        } else if (stage.requestFullscreen) {
            stage.requestFullscreen().catch(() => {});
        }
        canvas.focus();
    }

    // --- the sound: an AudioWorklet that plays what the game's thread renders ---

    let audio = null;
    let speaker = null;
    let volume = null;
    let muted = false;
    let samplesPlayed = 0;
    let loudest = 0;
    let dry = 0; // times the worklet ran out of samples after it had started

    function startSound() {
        if (audio !== null) {
            if (audio.state === 'suspended') {
                audio.resume();
            }
            return;
        }
        if (typeof AudioContext === 'undefined') {
            return;
        }
        audio = new AudioContext({ latencyHint: 'interactive' });
        audio.audioWorklet.addModule('speaker_worklet.js').then(() => {
            speaker = new AudioWorkletNode(audio, 'speaker', {
                numberOfInputs: 0,
                outputChannelCount: [1],
            });
            speaker.port.onmessage = () => dry++;
            volume = audio.createGain();
            volume.gain.value = muted ? 0 : 1;
            speaker.connect(volume).connect(audio.destination);
        }).catch((e) => {
            status('no sound: ' + e);
            audio = null;
        });
    }

    function soundRate() {
        return speaker !== null && audio.state === 'running' ? audio.sampleRate : 0;
    }

    function playSamples(samples) {
        if (speaker === null) {
            return;
        }
        const copy = samples.slice();
        for (const v of copy) {
            loudest = Math.max(loudest, Math.abs(v));
        }
        samplesPlayed += copy.length;
        speaker.port.postMessage(copy, [copy.buffer]);
    }

    function setMuted(on) {
        muted = on;
        muteButton.setAttribute('aria-pressed', on ? 'true' : 'false');
        muteButton.textContent = on ? 'Unmute' : 'Mute';
        if (volume !== null) {
            volume.gain.value = on ? 0 : 1;
        }
    }

    // --- the keys ---

    // Keys the page keeps for itself; every other key goes to the game and not to the browser
    // (Tab, Backspace, '/', the function keys), but the browser's own shortcuts with Ctrl or
    // Meta stay the browser's.
    function onKeyDown(e) {
        startSound();
        if (ended) {
            e.preventDefault();
            restart = true;
            return;
        }
        if (e.code === 'F11') {
            e.preventDefault();
            toggleFullscreen();
            return;
        }
        if (e.metaKey || (e.ctrlKey && !e.altKey) || e.isComposing) {
            return;
        }
        e.preventDefault();
        queueKey(e, 0);
    }

    function onKeyUp(e) {
        queueKey(e, 32);
    }

    // The flags are the web host's (src/frontends/web/page.hpp): the shift keys held, 32 for a
    // release, 64 when the page lost the keyboard.
    function queueKey(e, flags) {
        if (keys.length < keysKept) {
            keys.push({
                code: e.code || '',
                key: e.key || '',
                flags: flags | (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0) |
                    (e.getModifierState('NumLock') ? 8 : 0) |
                    (e.getModifierState('AltGraph') ? 16 : 0),
            });
        }
    }

    function nextKey() {
        return keys.length > 0 ? keys.shift() : null;
    }

    // --- the gamepad: the first one connected is stick A ---

    let padRead = -1e9;
    let pad = null;

    function gamepad() {
        const now = performance.now();
        if (now - padRead < 8) {
            return pad;
        }
        padRead = now;
        pad = null;
        const pads = navigator.getGamepads ? navigator.getGamepads() : [];
        for (const p of pads) {
            if (p && p.connected && p.axes.length >= 2) {
                const pressed = (i) => p.buttons.length > i && p.buttons[i].pressed;
                pad = {
                    x: p.axes[0],
                    y: p.axes[1],
                    buttons: (pressed(0) ? 1 : 0) | (pressed(1) ? 2 : 0),
                };
                break;
            }
        }
        return pad;
    }

    // --- the program's end, and the program again ---

    let ended = false;
    let restart = false;

    function programEnded(message) {
        ended = true;
        restart = false;
        overlay.textContent = message + ' Press a key or click to play, or open a replay.';
        overlay.hidden = false;
    }

    function restartWanted() {
        if (!restart && pendingReplay === null) {
            return false;
        }
        ended = false;
        restart = false;
        overlay.hidden = true;
        canvas.focus();
        return true;
    }

    // --- a replay opened with the picker or dropped on the page ---

    let pendingReplay = null;
    const encoder = new TextEncoder();

    function openReplay(file) {
        if (!file) {
            return;
        }
        startSound();
        file.arrayBuffer().then((bytes) => {
            pendingReplay = [encoder.encode(file.name), new Uint8Array(bytes)];
            status('replay: ' + file.name);
        }).catch((e) => status(file.name + ': ' + e));
    }

    function status(text) {
        document.getElementById('status').textContent = text;
    }

    window.addEventListener('keydown', onKeyDown);
    window.addEventListener('keyup', onKeyUp);
    window.addEventListener('blur', () => keys.push({ code: '', key: '', flags: 64 }));
    stage.addEventListener('click', () => {
        startSound();
        canvas.focus();
        if (ended) {
            restart = true;
        }
    });
    const picker = document.getElementById('replay');
    picker.addEventListener('change', () => {
        openReplay(picker.files[0]);
        picker.value = '';
        canvas.focus();
    });
    const drop = document.getElementById('drop');
    drop.addEventListener('dragover', (e) => {
        e.preventDefault();
        drop.dataset.over = '';
    });
    drop.addEventListener('dragleave', () => delete drop.dataset.over);
    drop.addEventListener('drop', (e) => {
        e.preventDefault();
        delete drop.dataset.over;
        openReplay(e.dataTransfer.files[0]);
    });
    document.getElementById('fullscreen').addEventListener('click', toggleFullscreen);
    muteButton.addEventListener('click', () => {
        startSound();
        setMuted(!muted);
        canvas.focus();
    });

    return {
        startMsSinceMidnight, present, nextKey, soundRate, playSamples, gamepad, programEnded,
        restartWanted, status,
        replayWaiting: () => pendingReplay !== null,
        replayPart: (part) => pendingReplay[part],
        replayTaken: () => {
            pendingReplay = null;
        },
        // For the page's test: how far the page has come.
        frames: () => frames,
        ended: () => ended,
        message: () => (ended ? overlay.textContent : ''),
        soundState: () => (audio === null ? 'none' : audio.state),
        soundReady: () => speaker !== null,
        sound: () => ({ samples: samplesPlayed, loudest, dry }),
        pixels: () => context.getImageData(0, 0, canvas.width, canvas.height),
        // Stick A as the game port answers and as the game took it (web_main.cpp).
        stick: () => {
            const probe = (what) => Module._hl_stick_probe(what);
            return {
                x: probe(0), y: probe(1), buttons: probe(2),
                centreX: probe(3), centreY: probe(4), direction: probe(5),
            };
        },
        onRuntimeInitialized: () => {
            overlay.hidden = true;
            canvas.focus();
        },
    };
})();

var Module = {
    onRuntimeInitialized: Hoverlance.onRuntimeInitialized,
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
    onAbort: (what) => Hoverlance.status('the game stopped: ' + what),
};
