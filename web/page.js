// The page around the game: the canvas, the keys' queue, the sound, the gamepad and the touch
// controls, the settings, the library of replays, recording and save states. The web host
// (src/frontends/web) calls the functions of `Hoverlance`; nothing here knows the game.
'use strict';

const Hoverlance = (() => {
    const $ = (id) => document.getElementById(id);
    const canvas = $('screen');
    const context = canvas.getContext('2d', { alpha: false });
    // The game's own pixels, one to one; the canvas shows them scaled.
    const frame = document.createElement('canvas');
    const frameContext = frame.getContext('2d', { alpha: false, willReadFrequently: true });
    const stage = $('stage');
    const overlay = $('overlay');
    const muteButton = $('mute');
    const params = new URLSearchParams(location.search);

    // --- the settings, kept in this browser ---

    const settingsKey = 'hoverlance.settings';
    const defaults = {
        scaling: 'sharp', view: 'classic', volume: 80, muted: false, touch: 'auto', bindings: ''
    };
    const settings = Object.assign({}, defaults);
    try {
        Object.assign(settings, JSON.parse(localStorage.getItem(settingsKey) || '{}'));
    } catch (e) {
        // A damaged entry: the defaults stand, and the next change writes a whole one.
    }
    function keepSettings() {
        try {
            localStorage.setItem(settingsKey, JSON.stringify(settings));
        } catch (e) {
            status('the settings cannot be kept in this browser: ' + e.message);
        }
    }

    let image = null;
    let frames = 0;
    const keys = [];
    const keysKept = 64; // a player typing ahead of the game: the PC's own buffer holds 15

    // --- waking the game: it sleeps until its next moment or until the player does something ---

    let wakeUp = null;
    let wakeTimer = 0;
    function wait(ms) {
        return new Promise((resolve) => {
            wakeUp = resolve;
            wakeTimer = setTimeout(wake, ms);
        });
    }
    // The smooth view's sleep: as wait, or until the browser's next animation frame (true
    // then). A hidden page has none: the wait runs its time.
    let wakeFrame = 0;
    let frameCame = false;
    let framesAsked = 0; // animation frames the smooth view asked for, for the tests
    function waitFrame(ms) {
        frameCame = false;
        framesAsked++;
        return new Promise((resolve) => {
            wakeUp = () => resolve(frameCame);
            wakeTimer = setTimeout(wake, ms);
            wakeFrame = requestAnimationFrame(() => {
                wakeFrame = 0;
                frameCame = true;
                wake();
            });
        });
    }
    function wake() {
        if (wakeFrame !== 0) {
            cancelAnimationFrame(wakeFrame);
            wakeFrame = 0;
        }
        if (wakeUp !== null) {
            clearTimeout(wakeTimer);
            const resolve = wakeUp;
            wakeUp = null;
            resolve();
        }
    }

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

    // Sharp: each game pixel drawn as a block of whole device pixels a little larger than
    // needed, and that picture smoothed down to the space it has, so every stroke of a letter
    // is as wide as every other at any size. Integer: whole device pixels only, the picture as
    // large as they allow.
    function layout() {
        if (image === null) {
            return;
        }
        const w = image.width;
        const h = image.height;
        canvas.style.width = '';
        canvas.style.height = '';
        const box = canvas.getBoundingClientRect();
        const dpr = window.devicePixelRatio || 1;
        if (box.width === 0 || box.height === 0) {
            return;
        }
        let kx;
        let ky;
        if (settings.scaling === 'integer') {
            kx = Math.max(1, Math.floor(box.width * dpr / w));
            ky = Math.max(1, Math.floor(box.height * dpr / h));
            canvas.style.width = (w * kx / dpr) + 'px';
            canvas.style.height = (h * ky / dpr) + 'px';
            kx = 1;
            ky = 1;
        } else {
            kx = Math.max(1, Math.ceil(box.width * dpr / w));
            ky = Math.max(1, Math.ceil(box.height * dpr / h));
        }
        canvas.classList.toggle('integer', settings.scaling === 'integer');
        if (canvas.width !== w * kx || canvas.height !== h * ky) {
            canvas.width = w * kx;
            canvas.height = h * ky;
        }
        draw();
        HoverlanceDisplay.draw(); // the picture's box may have changed
    }

    function draw() {
        if (sharpShown) {
            return; // the sharp view's picture stands in the canvas
        }
        context.imageSmoothingEnabled = false;
        context.drawImage(frame, 0, 0, canvas.width, canvas.height);
    }

    function present(rgba, width, height) {
        if (image === null || image.width !== width || image.height !== height) {
            frame.width = width;
            frame.height = height;
            image = frameContext.createImageData(width, height);
            image.data.set(rgba);
            frameContext.putImageData(image, 0, 0);
            layout();
        } else {
            image.data.set(rgba);
            frameContext.putImageData(image, 0, 0);
            draw();
        }
        frames++;
    }

    // The sharp view: the game's program draws the world again at the canvas's own size in
    // device pixels, and the canvas shows that picture as it is. sharpSize tells the program
    // that size (0 x 0 in the classic view); presentSharp brings the picture, or none when the
    // game's picture has no world in it (the title, a page), which then shows as classic.
    let sharpShown = false;
    let sharpImage = null;
    let sharpWanted = false; // the view or the canvas's size changed: the program draws again
    let sharpPresents = 0; // the drawn view's pictures put in the canvas, for the tests

    function sharpSize(to) {
        if (!drawnView() || image === null || image.width !== 320) {
            to[0] = 0;
            to[1] = 0;
            return;
        }
        canvas.style.width = '';
        canvas.style.height = '';
        const box = canvas.getBoundingClientRect();
        const dpr = window.devicePixelRatio || 1;
        to[0] = Math.max(0, Math.min(8192, Math.round(box.width * dpr)));
        to[1] = Math.max(0, Math.min(8192, Math.round(box.height * dpr)));
    }

    function presentSharp(rgba, width, height) {
        if (width === 0) {
            if (sharpShown) {
                sharpShown = false;
                layout();
            }
            return;
        }
        canvas.classList.remove('integer');
        if (canvas.width !== width || canvas.height !== height) {
            canvas.width = width;
            canvas.height = height;
        }
        if (sharpImage === null || sharpImage.width !== width || sharpImage.height !== height) {
            sharpImage = context.createImageData(width, height);
        }
        sharpImage.data.set(rgba);
        context.putImageData(sharpImage, 0, 0);
        sharpShown = true;
        sharpPresents++;
    }

    function sharpChanged() {
        const wanted = sharpWanted;
        sharpWanted = false;
        return wanted;
    }

    // The sharp and smooth views draw the world at the canvas's size; the smooth one draws it
    // again at the browser's animation frames between the game's.
    function drawnView() {
        return settings.view === 'sharp' || settings.view === 'smooth';
    }

    // Ctrl+F8: classic, sharp, smooth, and round again.
    function cycleView() {
        setView(settings.view === 'classic' ? 'sharp' : settings.view === 'sharp' ? 'smooth' : 'classic');
    }

    // The view's button: the game's own pixels, or drawn again (sharp, or smooth if it was).
    function toggleView() {
        setView(drawnView() ? 'classic' : 'sharp');
    }

    // The smooth button: the drawn world at the browser's refresh, or at the game's frames.
    function toggleSmooth() {
        setView(settings.view === 'smooth' ? 'sharp' : 'smooth');
    }

    function setView(view) {
        settings.view = view;
        keepSettings();
        showView();
        status(view + ' view');
    }

    function showView() {
        if (!['classic', 'sharp', 'smooth'].includes(settings.view)) {
            settings.view = 'classic';
        }
        const button = $('view-button');
        button.setAttribute('aria-pressed', drawnView() ? 'true' : 'false');
        button.textContent = drawnView() ? 'Sharp view: on' : 'Sharp view: off';
        const smooth = $('smooth-button');
        smooth.setAttribute('aria-pressed', settings.view === 'smooth' ? 'true' : 'false');
        smooth.textContent = settings.view === 'smooth' ? 'Smooth: on' : 'Smooth: off';
        if (!drawnView() && sharpShown) {
            sharpShown = false;
            layout();
        }
        sharpWanted = true;
        wake();
    }

    let resizing = 0;
    window.addEventListener('resize', () => {
        // One layout when the resizing stops, not one for each step of it.
        clearTimeout(resizing);
        resizing = setTimeout(() => {
            layout();
            sharpWanted = true;
            wake();
        }, 100);
    });

    function toggleFullscreen() {
        if (document.fullscreenElement) {
            document.exitFullscreen();
        } else if (stage.requestFullscreen) {
            stage.requestFullscreen().then(() => {
                if (screen.orientation && screen.orientation.lock) {
                    screen.orientation.lock('landscape').catch(() => {});
                }
            }).catch(() => {});
        }
        canvas.focus();
    }
    document.addEventListener('fullscreenchange', () => setTimeout(layout, 50));

    // --- files the page hands to the player ---

    function download(name, bytes, type) {
        const url = URL.createObjectURL(new Blob([bytes], { type }));
        const a = document.createElement('a');
        a.href = url;
        a.download = name;
        document.body.append(a);
        a.click();
        a.remove();
        setTimeout(() => URL.revokeObjectURL(url), 10000);
    }

    function stamp() {
        const d = new Date();
        const two = (n) => String(n).padStart(2, '0');
        return `${d.getFullYear()}${two(d.getMonth() + 1)}${two(d.getDate())}-` +
            `${two(d.getHours())}${two(d.getMinutes())}${two(d.getSeconds())}`;
    }

    function screenshot() {
        if (image === null) {
            return;
        }
        // The game's pixels as they are (the window's screenshots are the same).
        // In the sharp view, the picture as the canvas shows it, at its own size.
        (sharpShown ? canvas : frame).toBlob((blob) => {
            const name = `hoverlance-${stamp()}.png`;
            download(name, blob, 'image/png');
            status('screenshot ' + name);
        }, 'image/png');
    }

    // --- the sound: an AudioWorklet that makes and plays the speaker's sound ---

    let audio = null;
    let speaker = null;
    let volume = null;
    // The worklet's count of what it heard (speaker_worklet.js), as it last said.
    let heard = { samples: 0, loudest: 0, late: 0, batches: 0 };
    let asked = null; // the page test's question to the worklet, waiting for its answer
    // The worklet says when it has had nothing to hear for two seconds: the sound card's thread
    // is let go, and the next change of the speaker takes it again.
    let resting = false;
    let rests = 0;
    let batches = 0; // batches of changes posted to the worklet
    let drive = null; // the speaker's last change before the sound started

    function startSound() {
        if (audio !== null) {
            if (audio.state === 'suspended' && !resting && !settings.muted) {
                audio.resume();
            }
            return;
        }
        if (typeof AudioContext === 'undefined') {
            return;
        }
        // Balanced: the sound card's own latency as low as interactive asks for here, with
        // the browser free to wake its audio threads less often.
        audio = new AudioContext({ latencyHint: 'balanced' });
        const module = fetch('speaker.wasm').then((response) => {
            if (!response.ok) {
                throw new Error('speaker.wasm: ' + response.status);
            }
            return response.arrayBuffer();
        }).then((bytes) => WebAssembly.compile(bytes));
        Promise.all([module, audio.audioWorklet.addModule('speaker_worklet.js')]).then(([m]) => {
            speaker = new AudioWorkletNode(audio, 'speaker', {
                numberOfInputs: 0,
                outputChannelCount: [1],
                processorOptions: { module: m },
            });
            speaker.port.onmessage = (e) => fromWorklet(e.data);
            volume = audio.createGain();
            applyVolume();
            speaker.connect(volume).connect(audio.destination);
            if (drive !== null) {
                speaker.port.postMessage(drive);
                batches++;
                drive = null;
            }
        }).catch((e) => {
            status('no sound: ' + e);
            audio = null;
        });
    }

    function fromWorklet(message) {
        if (message.report) {
            heard = message.report;
            if (asked !== null) {
                asked();
            }
            return;
        }
        heard = message.quiet;
        // Only if no change was posted since the worklet found quiet.
        if (heard.batches === batches && audio.state === 'running') {
            resting = true;
            rests++;
            audio.suspend();
        }
    }

    // The speaker's changes (clocks, port 61h, channel 2's mode and count, four numbers each),
    // with the machine's clock reading `now` (what the sound has reached on it) when posted.
    function speakerChanged(changes, now) {
        const batch = { events: changes.slice(), now };
        if (speaker === null || settings.muted) {
            // Heard from the first key or click on, or once the sound is on again, in the drive
            // the speaker was left in; muted, the sound card is let go.
            drive = { events: batch.events.slice(-4), now };
            return;
        }
        if (resting) {
            resting = false;
            audio.resume();
        }
        batches++;
        speaker.port.postMessage(batch, [batch.events.buffer]);
    }

    // What the worklet has heard: asked of it while it runs (it answers within a block).
    function sound() {
        // `dry`: the changes that reached the worklet after their time was heard.
        const answer = () => ({ samples: heard.samples, loudest: heard.loudest, dry: heard.late,
            rests, resting });
        if (speaker === null || audio.state !== 'running') {
            return Promise.resolve(answer());
        }
        return new Promise((resolve) => {
            const timer = setTimeout(() => {
                asked = null;
                resolve(answer());
            }, 1000);
            asked = () => {
                clearTimeout(timer);
                asked = null;
                resolve(answer());
            };
            speaker.port.postMessage('report');
        });
    }

    function applyVolume() {
        muteButton.setAttribute('aria-pressed', settings.muted ? 'true' : 'false');
        muteButton.textContent = settings.muted ? 'Unmute' : 'Mute';
        $('volume').value = settings.volume;
        if (volume !== null) {
            volume.gain.value = settings.muted ? 0 : settings.volume / 100;
        }
        if (speaker === null) {
            return;
        }
        if (settings.muted) {
            // Nothing to hear: the sound card's thread is let go until the sound is on again.
            if (audio.state === 'running') {
                audio.suspend();
            }
        } else if (audio.state === 'suspended' && (!resting || drive !== null)) {
            // On again: the speaker as the game left it (the worklet lets the card go again
            // after two silent seconds).
            resting = false;
            audio.resume();
            if (drive !== null) {
                batches++;
                speaker.port.postMessage(drive);
                drive = null;
            }
        }
    }

    // --- the keys ---

    let keyboardUsed = false;

    // Keys the page keeps for itself (F11 full screen, F12 screenshot, Ctrl+F5 and Ctrl+F9 the
    // states, which the browser would take for a reload); every other key goes to the game and
    // not to the browser (Tab, Backspace, '/', the function keys), but the browser's own
    // shortcuts with Ctrl or Meta stay the browser's.
    function onKeyDown(e) {
        if (e.target instanceof HTMLInputElement || e.target instanceof HTMLTextAreaElement ||
            e.target instanceof HTMLSelectElement || $('ask').open) {
            return;
        }
        startSound();
        if (!keyboardUsed && e.isTrusted) {
            keyboardUsed = true;
            showTouch();
        }
        if (ended) {
            e.preventDefault();
            if (!e.repeat) {
                restart = true;
                wake();
            }
            return;
        }
        if (e.code === 'F11') {
            e.preventDefault();
            toggleFullscreen();
            return;
        }
        if (e.code === 'F12' && !e.ctrlKey && !e.altKey && !e.shiftKey) {
            e.preventDefault();
            screenshot();
            return;
        }
        if (e.ctrlKey && !e.altKey && e.code === 'F8') {
            e.preventDefault();
            if (!e.repeat) {
                cycleView();
            }
            return;
        }
        if (e.ctrlKey && !e.altKey && (e.code === 'F5' || e.code === 'F9')) {
            e.preventDefault();
            if (!e.repeat) {
                requestState(e.code === 'F5' ? 'save' : 'load');
            }
            return;
        }
        if (e.metaKey || (e.ctrlKey && !e.altKey) || e.isComposing) {
            return;
        }
        if ((e.target instanceof HTMLButtonElement || e.target instanceof HTMLAnchorElement ||
             e.target instanceof HTMLElement && e.target.tagName === 'SUMMARY') &&
            (e.code === 'Enter' || e.code === 'Space')) {
            return; // a button of the page pressed from the keyboard
        }
        e.preventDefault();
        queueKey(e.code, e.key, held(e));
    }

    function onKeyUp(e) {
        if (e.target instanceof HTMLInputElement || e.target instanceof HTMLTextAreaElement) {
            return;
        }
        queueKey(e.code, e.key, { ...held(e), released: true });
    }

    // The shift keys held with a key; the web host turns these, a release and the page losing
    // the keyboard into its own flags (src/frontends/web/page.cpp).
    function held(e) {
        return {
            shift: e.shiftKey, ctrl: e.ctrlKey, alt: e.altKey,
            numLock: e.getModifierState('NumLock'), altGraph: e.getModifierState('AltGraph'),
        };
    }

    function queueKey(code, key, state) {
        if (keys.length < keysKept) {
            keys.push({ code: code || '', key: key || '', at: performance.now(), ...state });
            wake();
        }
    }

    function nextKey() {
        return keys.length > 0 ? keys.shift() : null;
    }
    // When the first key waiting was pressed (performance.now()), or -1.
    function nextKeyAt() {
        return keys.length > 0 ? keys[0].at : -1;
    }

    // --- the touch controls: a stick for the cyclic (the game's joystick), buttons for keys ---

    const stick = $('stick');
    const knob = $('knob');
    const touch = { x: 0, y: 0, shown: false };
    const touchParts = [$('touch-left'), $('touch-right')];

    function hasTouch() {
        return navigator.maxTouchPoints > 0 || matchMedia('(pointer: coarse)').matches;
    }

    function showTouch() {
        const on = settings.touch === 'on' || (settings.touch === 'auto' && hasTouch() &&
                                               !keyboardUsed);
        if (on === touch.shown) {
            return;
        }
        touch.shown = on;
        for (const part of touchParts) {
            part.hidden = !on;
        }
        if (!on) {
            $('touch-more').hidden = true;
        }
        document.body.classList.toggle('touching', on);
        layout();
    }

    function moveKnob() {
        const r = stick.clientWidth / 2 - 24;
        knob.style.transform = `translate(${touch.x * r}px, ${touch.y * r}px)`;
        stick.setAttribute('aria-valuetext', touch.x === 0 && touch.y === 0 ? 'centre'
            : `${Math.round(touch.x * 100)} right, ${Math.round(touch.y * 100)} down`);
    }

    let stickPointer = null;
    function steer(e) {
        const box = stick.getBoundingClientRect();
        const r = box.width / 2 - 24;
        let x = (e.clientX - box.left - box.width / 2) / r;
        let y = (e.clientY - box.top - box.height / 2) / r;
        const d = Math.hypot(x, y);
        if (d > 1) {
            x /= d;
            y /= d;
        }
        touch.x = Math.max(-1, Math.min(1, x));
        touch.y = Math.max(-1, Math.min(1, y));
        moveKnob();
        wake();
    }
    stick.addEventListener('pointerdown', (e) => {
        e.preventDefault();
        startSound();
        stickPointer = e.pointerId;
        stick.setPointerCapture(e.pointerId);
        steer(e);
    });
    stick.addEventListener('pointermove', (e) => {
        if (e.pointerId === stickPointer) {
            steer(e);
        }
    });
    const letGo = (e) => {
        if (e.pointerId === stickPointer) {
            stickPointer = null;
            touch.x = 0;
            touch.y = 0;
            moveKnob();
            wake();
        }
    };
    stick.addEventListener('pointerup', letGo);
    stick.addEventListener('pointercancel', letGo);

    // A key button types its key while it is held, as the key would (a watched replay's
    // steering buttons, `data-steer`, too).
    const keyButtons = '.touch button[data-code], .touch button[data-steer]';
    for (const button of document.querySelectorAll(keyButtons)) {
        const code = button.dataset.code || button.dataset.steer;
        const key = button.dataset.key !== undefined ? button.dataset.key : code;
        const state = { shift: 'shift' in button.dataset, alt: 'alt' in button.dataset };
        let held = null;
        button.addEventListener('pointerdown', (e) => {
            e.preventDefault();
            startSound();
            if (ended) {
                restart = true;
                wake();
                return;
            }
            held = e.pointerId;
            button.setPointerCapture(e.pointerId);
            button.dataset.held = '';
            queueKey(code, key, state);
        });
        const release = (e) => {
            if (e.pointerId === held) {
                held = null;
                delete button.dataset.held;
                queueKey(code, key, { ...state, released: true });
            }
        };
        button.addEventListener('pointerup', release);
        button.addEventListener('pointercancel', release);
        button.addEventListener('contextmenu', (e) => e.preventDefault());
    }
    // A frame of a watched replay typed and gone to, as its digits and Enter would.
    $('seek').addEventListener('submit', (e) => {
        e.preventDefault();
        const digits = $('seek-frame').value.replace(/[^0-9]/g, '');
        $('seek-frame').value = '';
        canvas.focus(); // the phone's keyboard goes away
        for (const [code, key] of [...[...digits].map((d) => ['Digit' + d, d]),
            ['Enter', 'Enter']]) {
            queueKey(code, key, {});
            queueKey(code, key, { released: true });
        }
    });
    $('more-keys').addEventListener('click', () => {
        const more = $('touch-more');
        more.hidden = !more.hidden;
        $('more-keys').setAttribute('aria-expanded', more.hidden ? 'false' : 'true');
    });
    $('close-more').addEventListener('click', () => {
        $('touch-more').hidden = true;
        $('more-keys').setAttribute('aria-expanded', 'false');
    });

    // --- the gamepad: the first one connected is stick A; the on-screen stick when shown ---

    let padRead = -1e9;
    let pad = null;

    function gamepad() {
        if (touch.shown) {
            return { x: touch.x, y: touch.y, buttons: 0 };
        }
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
    let running = false; // a program the player plays (not a replay) runs
    let replaying = false;

    function programStarted(replay) {
        played = false;
        running = !replay;
        replaying = replay;
        document.body.classList.toggle('watching', replay);
        ended = false;
        overlay.hidden = true;
    }

    function programEnded(message) {
        ended = true;
        running = false;
        replaying = false;
        document.body.classList.remove('watching');
        restart = false;
        $('overlay-message').textContent = message;
        $('overlay-hint').textContent = 'Press a key or click to play, or watch or open a replay.';
        overlay.hidden = false;
        setRecording(false);
    }

    function restartWanted() {
        if (!restart && pendingReplay === null && !recordWanted) {
            return false;
        }
        ended = false;
        restart = false;
        overlay.hidden = true;
        canvas.focus();
        return true;
    }

    // Leaving a game the player plays asks first; the answer comes back to `then`.
    function askLeave(what, then) {
        if (!running || !played) {
            then();
            return;
        }
        const ask = $('ask');
        $('ask-text').textContent = `Leave the game and ${what}? What is not saved is lost.`;
        ask.returnValue = '';
        ask.onclose = () => {
            canvas.focus();
            if (ask.returnValue === 'yes') {
                then();
            }
        };
        ask.showModal();
    }

    // --- replays: a file picked or dropped, or one of the library's ---

    let pendingReplay = null;
    let played = false; // the player has pressed a key in the program now running
    const encoder = new TextEncoder();

    function playReplay(name, bytes) {
        askLeave('watch ' + name, () => {
            pendingReplay = [encoder.encode(name), bytes];
            status('replay: ' + name);
            wake();
        });
    }

    function openReplay(file) {
        if (!file) {
            return;
        }
        startSound();
        file.arrayBuffer().then((bytes) => playReplay(file.name, new Uint8Array(bytes)))
            .catch((e) => status(file.name + ': ' + e));
    }

    // The library: each mission won and each way to lose, fetched compressed when watched.
    const library = [
        ['mission1_renegade', '1. Renegade: the renegade helicopter stopped'],
        ['mission2_under_fire', '2. P.O.W. Rescue: the prisoners aboard under fire'],
        ['mission3_ships', '3. Gulf of Terror: the hostile ships sunk'],
        ['mission4_won', '4. Oil Blaze: the fire out, its guards destroyed'],
        ['mission5_probe', '5. Bermuda Triangle: into the storm'],
        ['mission6_rescue', '6. Antarctic Rescue: the camp found in the snow'],
        ['lost_shot_down', 'Lost: shot down'],
        ['lost_collision', 'Lost: a collision'],
        ['lost_hard_landing', 'Lost: a hard landing'],
        ['lost_fuel_out', 'Lost: out of fuel'],
    ];
    for (const [name, title] of library) {
        const option = document.createElement('option');
        option.value = name;
        option.textContent = title;
        $('library').append(option);
    }

    async function fetchReplay(name) {
        const response = await fetch(`replays/${name}.replay.gz`);
        if (!response.ok) {
            throw new Error(`replays/${name}.replay.gz: ${response.status}`);
        }
        const text = response.body.pipeThrough(new DecompressionStream('gzip'));
        return new Uint8Array(await new Response(text).arrayBuffer());
    }

    function watch() {
        const name = $('library').value;
        startSound();
        status('fetching ' + name + '…');
        fetchReplay(name).then((bytes) => playReplay(name + '.replay', bytes))
            .catch((e) => status('cannot watch ' + name + ': ' + e.message));
    }

    // --- recording: the program started again with a recorder; Stop ends it and downloads ---

    let recordWanted = false;
    let recording = false;

    function setRecording(on) {
        recording = on;
        HoverlanceDisplay.setRecording(on);
        const button = $('record');
        button.textContent = on ? 'Stop and download' : 'Record';
        button.setAttribute('aria-pressed', on ? 'true' : 'false');
    }

    function toggleRecord() {
        startSound();
        if (recording) {
            stopWanted = true;
            wake();
            return;
        }
        askLeave('start again, recording', () => {
            recordWanted = true;
            if (ended) {
                restart = true;
            }
            wake();
        });
    }
    let stopWanted = false;

    function recordingStarted(ok) {
        recordWanted = false;
        setRecording(ok);
        if (ok) {
            // The keys go to the game again, not to the button: Space would stop the recording.
            canvas.focus();
            status('recording: Stop ends the game and downloads the replay');
        }
    }

    function recorded(bytes) {
        const name = `hoverlance-${stamp()}.replay`;
        download(name, bytes.slice(), 'text/plain');
        status('recorded ' + name);
        setRecording(false);
    }

    // --- save states: kept in IndexedDB, in the window's own file format ---

    let stateRequest = 0; // 1 save, 2 load
    let stateToLoad = null;
    const stateKey = 'quick.state';

    function database() {
        return new Promise((resolve, reject) => {
            const open = indexedDB.open('hoverlance', 1);
            open.onupgradeneeded = () => open.result.createObjectStore('states');
            open.onsuccess = () => resolve(open.result);
            open.onerror = () => reject(open.error);
        });
    }

    async function storeState(bytes) {
        const db = await database();
        await new Promise((resolve, reject) => {
            const t = db.transaction('states', 'readwrite');
            t.objectStore('states').put(bytes, stateKey);
            t.oncomplete = resolve;
            t.onerror = () => reject(t.error);
        });
        db.close();
    }

    async function storedState() {
        const db = await database();
        const bytes = await new Promise((resolve, reject) => {
            const t = db.transaction('states', 'readonly');
            const get = t.objectStore('states').get(stateKey);
            get.onsuccess = () => resolve(get.result || null);
            get.onerror = () => reject(get.error);
        });
        db.close();
        return bytes;
    }

    function requestState(kind) {
        if (kind === 'save') {
            stateRequest = 1;
            wake();
            return;
        }
        storedState().then((bytes) => {
            if (bytes === null) {
                status('no state saved yet');
                return;
            }
            stateToLoad = bytes;
            stateRequest = 2;
            wake();
        }).catch((e) => status('the saved state cannot be read: ' + e.message));
    }

    function stateSaved(bytes) {
        const copy = bytes.slice();
        storeState(copy).then(() => status('state saved'))
            .catch((e) => status('the state could not be saved: ' + e.message));
    }

    function loadStateFile(file) {
        if (!file) {
            return;
        }
        file.arrayBuffer().then((bytes) => {
            stateToLoad = new Uint8Array(bytes);
            stateRequest = 2;
            status(file.name + ': loads at the next flight frame');
            wake();
        });
    }

    function downloadState() {
        storedState().then((bytes) => {
            if (bytes === null) {
                status('no state saved yet');
            } else {
                download('quick.state', bytes, 'application/octet-stream');
            }
        }).catch((e) => status('the saved state cannot be read: ' + e.message));
    }

    function status(text) {
        $('status').textContent = text;
        HoverlanceDisplay.tell(text); // over the picture too (display.js)
    }

    // --- the page's own controls ---

    window.addEventListener('keydown', (e) => {
        if (!e.repeat && !ended) {
            played = true;
        }
        onKeyDown(e);
    });
    window.addEventListener('keyup', onKeyUp);
    window.addEventListener('blur', () => queueKey('', '', { focusLost: true }));
    stage.addEventListener('click', (e) => {
        if (e.target.closest('.touch')) {
            return;
        }
        startSound();
        canvas.focus();
        if (ended) {
            restart = true;
            wake();
        }
    });
    stage.addEventListener('pointerdown', () => {
        if (!ended) {
            played = true;
        }
    });
    const picker = $('replay');
    picker.addEventListener('change', () => {
        openReplay(picker.files[0]);
        picker.value = '';
    });
    const drop = $('drop');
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
    $('fullscreen').addEventListener('click', toggleFullscreen);
    muteButton.addEventListener('click', () => {
        startSound();
        settings.muted = !settings.muted;
        applyVolume();
        keepSettings();
        status(settings.muted ? 'sound off' : `volume ${settings.volume}%`);
    });
    $('volume').addEventListener('input', () => {
        settings.volume = +$('volume').value;
        applyVolume();
        keepSettings();
        status(`volume ${settings.volume}%`);
    });
    $('watch').addEventListener('click', watch);
    // After a button of the page has done its work the keys go to the game again, not to the
    // button (Space would press Watch once more instead of pausing the replay): the picture
    // takes the focus, outlined as the browser outlines it when the keyboard pressed the button.
    // The settings' button leaves it with the panel it opened.
    $('controls').addEventListener('click', (e) => {
        const button = e.target.closest('button');
        if (button !== null && button.id !== 'settings-button' && button.id !== 'update') {
            canvas.focus();
        }
    });
    $('record').addEventListener('click', toggleRecord);
    $('save-state').addEventListener('click', () => requestState('save'));
    $('load-state').addEventListener('click', () => requestState('load'));
    $('download-state').addEventListener('click', downloadState);
    const statePicker = $('state-file');
    statePicker.addEventListener('change', () => {
        loadStateFile(statePicker.files[0]);
        statePicker.value = '';
    });
    $('screenshot').addEventListener('click', screenshot);
    $('settings-button').addEventListener('click', () => {
        const panel = $('settings');
        panel.hidden = !panel.hidden;
        $('settings-button').setAttribute('aria-expanded', panel.hidden ? 'false' : 'true');
    });
    $('view-button').addEventListener('click', toggleView);
    $('smooth-button').addEventListener('click', toggleSmooth);
    showView();
    $('scaling').value = settings.scaling;
    $('scaling').addEventListener('change', () => {
        settings.scaling = $('scaling').value;
        keepSettings();
        layout();
        status(settings.scaling + ' scaling');
    });
    $('touch-mode').value = settings.touch;
    $('touch-mode').addEventListener('change', () => {
        settings.touch = $('touch-mode').value;
        keepSettings();
        showTouch();
    });
    $('bindings').value = settings.bindings;
    $('apply-bindings').addEventListener('click', () => {
        const problem = bindingsProblem($('bindings').value);
        $('bindings-problem').textContent = problem;
        if (problem === '') {
            settings.bindings = $('bindings').value;
            keepSettings();
            status('the key bindings are kept; they apply from the next start');
        }
    });
    // The card of keys stands open beside a wide picture and folds away on a narrow screen.
    $('card').open = matchMedia('(min-width: 1100px)').matches;
    applyVolume();
    showTouch();

    // The bindings as `Host = "PC key"` lines (blank lines and # comments allowed): the pairs,
    // or the first line that is not one.
    function bindingPairs(text) {
        const pairs = [];
        const lines = text.split('\n');
        for (let i = 0; i < lines.length; i++) {
            const line = lines[i].replace(/#.*$/, '').trim();
            if (line === '') {
                continue;
            }
            const m = /^([A-Za-z0-9]+)\s*=\s*"([A-Za-z0-9]*)"$/.exec(line);
            if (!m) {
                return { line: i + 1, pairs };
            }
            pairs.push([m[1], m[2]]);
        }
        return { line: 0, pairs };
    }

    function bindingsProblem(text) {
        const parsed = bindingPairs(text);
        if (parsed.line !== 0) {
            return `line ${parsed.line}: write a binding as KeyQ = "Escape"`;
        }
        if (typeof Module._hl_check_binding !== 'function') {
            return '';
        }
        for (const [host, dos] of parsed.pairs) {
            const problem = withString(`${host}=${dos}`, (p) => Module._hl_check_binding(p));
            if (problem !== '') {
                return problem;
            }
        }
        return '';
    }

    function bindingsText() {
        return bindingPairs(settings.bindings).pairs.map(([h, d]) => `${h}=${d}`).join('\n');
    }

    // Calls `call` with a C string of `text` in the game's memory; returns the C string it
    // returns as text ('' for none).
    function withString(text, call) {
        const size = text.length * 3 + 1;
        const p = Module._malloc(size);
        stringToUTF8(text, p, size);
        const result = call(p);
        Module._free(p);
        return result ? UTF8ToString(result) : '';
    }

    // --- a new build: the service worker keeps the one in use until the page is opened again ---

    let offlineCopy = 'none';

    if ('serviceWorker' in navigator && !params.has('nosw')) {
        navigator.serviceWorker.register('sw.js').then((registration) => {
            // The newest worker's state: 'activated' once the build is kept offline,
            // 'redundant' when its install gave up (a file not of this build).
            const follow = (worker) => {
                if (worker) {
                    offlineCopy = worker.state;
                    worker.addEventListener('statechange', () => {
                        offlineCopy = worker.state;
                    });
                }
            };
            follow(registration.installing || registration.waiting || registration.active);
            registration.addEventListener('updatefound', () => follow(registration.installing));
            const offer = () => {
                if (registration.waiting && navigator.serviceWorker.controller) {
                    $('update').hidden = false;
                }
            };
            offer();
            registration.addEventListener('updatefound', () => {
                const worker = registration.installing;
                if (worker) {
                    worker.addEventListener('statechange', offer);
                }
            });
            $('update').addEventListener('click', () => {
                askLeave('load the new version', () => {
                    if (registration.waiting) {
                        registration.waiting.postMessage('take over');
                    }
                });
            });
        }).catch((e) => status('no offline copy: ' + e.message));
        let reloading = false;
        navigator.serviceWorker.addEventListener('controllerchange', () => {
            if (!reloading && !$('update').hidden) {
                reloading = true;
                location.reload();
            }
        });
    }

    return {
        startMsSinceMidnight, present, sharpSize, presentSharp, sharpChanged, nextKey, nextKeyAt, speakerChanged, gamepad, programEnded,
        programStarted, restartWanted, status, wait, wake, bindingsText, waitFrame,
        smoothWanted: () => settings.view === 'smooth',
        sharpPresents: () => sharpPresents,
        framesAsked: () => framesAsked,
        replayWaiting: () => pendingReplay !== null,
        replayPart: (part) => pendingReplay[part],
        replayTaken: () => {
            pendingReplay = null;
        },
        recordWanted: () => recordWanted,
        recordingStarted,
        stopWanted: () => {
            const yes = stopWanted;
            stopWanted = false;
            return yes;
        },
        recorded,
        // 0 none, 1 save, 2 load (the bytes then wait in stateBytes()).
        stateRequest: () => stateRequest,
        stateBytes: () => stateToLoad,
        stateTaken: () => {
            stateRequest = 0;
            stateToLoad = null;
        },
        stateSaved,
        // For the page's test: how far the page has come.
        frames: () => frames,
        ended: () => ended,
        replaying: () => replaying,
        message: () => (ended ? $('overlay-message').textContent + ' ' +
            $('overlay-hint').textContent : ''),
        soundState: () => (audio === null ? 'none' : audio.state),
        soundReady: () => speaker !== null,
        sound,
        pixels: () => frameContext.getImageData(0, 0, frame.width, frame.height),
        // What the canvas shows: its pixels, its size and the size it stands at in device
        // pixels, and whether the sharp view's picture is in it.
        shown: () => {
            const box = canvas.getBoundingClientRect();
            const dpr = window.devicePixelRatio || 1;
            return {
                width: canvas.width, height: canvas.height, sharp: sharpShown,
                boxWidth: Math.round(box.width * dpr), boxHeight: Math.round(box.height * dpr),
                rgba: Array.from(context.getImageData(0, 0, canvas.width, canvas.height).data),
            };
        },
        touchShown: () => touch.shown,
        offlineCopy: () => offlineCopy,
        idle: () => wakeUp !== null,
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
    // The program is fetched compressed (any static server hands it out so) and unpacked here.
    instantiateWasm: (imports, receive) => {
        fetch('hoverlance.wasm.gz')
            .then((response) => {
                if (!response.ok) {
                    throw new Error('hoverlance.wasm.gz: ' + response.status);
                }
                const unpacked = response.body.pipeThrough(new DecompressionStream('gzip'));
                return new Response(unpacked).arrayBuffer();
            })
            .then((bytes) => WebAssembly.instantiate(bytes, imports))
            .then((result) => receive(result.instance))
            .catch((e) => Hoverlance.status('the game cannot start: ' + e.message));
        return {};
    },
};
