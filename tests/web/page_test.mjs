// The browser build played the way a player plays it, in Debian's Chromium, with the page's own
// style sheet on a screen of two device pixels to the CSS pixel: the page loaded from a local
// server, the two questions answered with key presses (a gamepad plugged in, resting: Y, a
// joystick), the title waited through, the menu, mission 1 and `\` on its pad, each picture
// exactly the headless run's of the same keys. The flight is recorded: what happens in it hangs
// on the clock and on how often the game looked at the keys while it waited, which no browser
// repeats exactly, so its reference is the page's own recording played headless: the canvas's
// last picture must be that replay's, and the sharp view (Ctrl+F8) at the canvas's size in
// device pixels the one drawn headless from it at that size, and scaled sharp, each game pixel
// a block of whole device pixels in the canvas. Then: the pad moved, pressed,
// pulled out and plugged in again must reach the game port and the game as the window's stick
// does, the sound must run from the first key on, Esc and Y must end the program and a key start
// it again, replays opened, dropped, with a quick load in them and stopped with Esc must play as
// recorded, and nothing may reach the console as an error. Every wait is on what the page
// shows, with a deadline.
//
// Usage: node page_test.mjs SITE_DIR OUT_DIR GAME LAST_PICTURE
//   SITE_DIR holds the built site (tools/web --build-only); OUT_DIR the headless screenshots as
//   raw RGB (question.rgb, 640 x 200; title_end, menu, pad: the keys with a joystick at rest;
//   replay_end and quick_load_end: the last pictures of session.replay and
//   window_quick_load.replay, both there too) and receives the canvas's pixels; GAME the host's
//   hoverlance, LAST_PICTURE its hoverlance_last_picture (a replay's last pictures, classic and
//   sharp). CHROMIUM names the browser (default /usr/bin/chromium).
import fs from 'node:fs';
import path from 'node:path';
import {
    awaitPicture, canvasPicture, countDiffering, downloaded, fail, failed, gamePicture, launch,
    playedToTheEnd, replayedLastPicture, say, start, until, watchConsole,
} from './harness.mjs';

const { out, lastPicture, server, address } = await start();

// A gamepad in the first place before the page's scripts run (headless Chromium has none): the
// test moves its axes and presses its buttons, pulls it out and plugs it in again.
function gamepadInPlace() {
    const button = () => ({ pressed: false, touched: false, value: 0 });
    const pad = {
        id: 'test pad', index: 0, connected: true, mapping: 'standard', timestamp: 0,
        axes: [0, 0, 0, 0], buttons: Array.from({ length: 17 }, button),
    };
    let plugged = true;
    Object.defineProperty(navigator, 'getGamepads', {
        value: () => [plugged ? pad : null, null, null, null],
    });
    window.testPad = {
        set(axes, pressed) {
            pad.axes = [...axes, 0, 0];
            pad.buttons.forEach((b, i) => {
                b.pressed = b.touched = pressed.includes(i);
                b.value = b.pressed ? 1 : 0;
            });
            pad.timestamp = performance.now();
        },
        plug(yes) {
            plugged = yes;
            pad.connected = yes;
            window.dispatchEvent(new Event(yes ? 'gamepadconnected' : 'gamepaddisconnected'));
        },
    };
}

// From the adapter's question to mission 1 on its pad: the title, the menu and the pad each
// exactly the headless pictures of the same keys.
async function toThePad(page) {
    await page.keyboard.press('2'); // EGA
    if (!await awaitPicture(page, out, 'title_end', 320, 200, 60000)) { // after the fly-over
        return false;
    }
    await page.keyboard.press('Space'); // to the menu
    if (!await awaitPicture(page, out, 'menu', 320, 200, 20000)) {
        return false;
    }
    await page.keyboard.press('1'); // mission 1
    return awaitPicture(page, out, 'pad', 320, 200, 20000);
}

// `\` on the pad, and the flight's first picture (the whole panel).
async function intoTheFlight(page) {
    const before = await page.evaluate(() => Hoverlance.frames());
    await page.keyboard.press('Backslash');
    return until(page, (n) => Hoverlance.frames() > n, 20000, before);
}

// The pad in flight: each position (axes -1..1, buttons pressed) must give the game port's
// counts and buttons (bit 0 button 1, bit 1 button 2, set while released) worked out from the
// window's scale (128 + position / 256, position = axis * 32767), and the direction the game
// reads from them against its centre of 128 (32 counts or more away). Pulled out, the axes
// never time out and the game reads 0: far up and left, as from a PC's empty port.
async function padReachesTheGame(page) {
    const upRight = 0x49; // the keypad's direction codes
    const upLeft = 0x47;
    const downLeft = 0x4F;
    const cases = [
        // axes, buttons pressed, plugged in: counts x, y, buttons, direction
        [[0.5, -0.75], [], true, { x: 192, y: 33, buttons: 3, direction: upRight }],
        [[0.1, 0.24], [0], true, { x: 140, y: 158, buttons: 2, direction: 0 }],
        [[-1, 1], [1], true, { x: 1, y: 255, buttons: 1, direction: downLeft }],
        [[0, 0], [0, 1], true, { x: 128, y: 128, buttons: 0, direction: 0 }],
        [[0, 0], [0], false, { x: 0, y: 0, buttons: 3, direction: upLeft }],
        [[0, 0], [], true, { x: 128, y: 128, buttons: 3, direction: 0 }],
    ];
    let right = 0;
    for (const [axes, pressed, plugged, expected] of cases) {
        await page.evaluate(([a, p, connected]) => {
            testPad.set(a, p);
            testPad.plug(connected);
        }, [axes, pressed, plugged]);
        // The game takes the pad once a frame.
        const reached = await until(page, (e) => {
            const s = Hoverlance.stick();
            return s.x === e.x && s.y === e.y && s.buttons === e.buttons &&
                s.direction === e.direction;
        }, 3000, expected);
        if (reached) {
            right++;
        } else {
            fail(`the pad at ${axes} pressing [${pressed}]${plugged ? '' : ' pulled out'} ` +
                `reached the game as ${JSON.stringify(await page.evaluate(() => Hoverlance.stick()))}` +
                `, not ${JSON.stringify(expected)}`);
        }
    }
    if (right === cases.length) {
        say(`PASS: the gamepad reaches the game port and the game: ${right} positions, ` +
            'buttons, pulled out and plugged in again');
    }
}

// The exit dialog's box over the flight: black from (21,41) to (291,79) above and below its line
// of text (rows 56..63), where the flight shows sky, ground or the post.
const exitDialogShown = () => {
    const p = Hoverlance.pixels();
    if (p.width !== 320) {
        return false;
    }
    for (const y of [42, 50, 66, 78]) {
        for (let x = 21; x <= 291; x++) {
            const i = 4 * (y * 320 + x);
            if (p.data[i] !== 0 || p.data[i + 1] !== 0 || p.data[i + 2] !== 0) {
                return false;
            }
        }
    }
    return true;
};

// --- a recorded flight: its pictures as its headless replay's, the sharp view among them ---
async function recordedFlight(page) {
    if ((await page.evaluate(() => Hoverlance.stick())).centreX !== -1) {
        fail('the game took a joystick before the player said he had one');
    }
    if (await page.evaluate(() => Hoverlance.soundState()) === 'running') {
        fail('the sound ran before the player pressed a key');
    }
    // Record starts the program again, through the recorder, before any key.
    await page.click('#record');
    if (!await until(page, () => document.getElementById('record').getAttribute('aria-pressed') ===
        'true', 20000) || !await awaitPicture(page, out, 'question', 640, 200, 10000)) {
        fail('Record did not start the program again');
        return;
    }
    await page.keyboard.press('y'); // a joystick: the pad, resting
    if (await until(page, () => Hoverlance.soundState() === 'running' && Hoverlance.soundReady(),
        5000)) {
        say('PASS: the AudioContext runs after the first key');
    } else {
        fail('the AudioContext is ' + await page.evaluate(() => Hoverlance.soundState()) +
            ' after the first key');
    }
    // The game measured the pad's rest as its centre: 128 counts each way.
    await until(page, () => Hoverlance.stick().centreX !== -1, 5000);
    const rest = await page.evaluate(() => Hoverlance.stick());
    if (rest.centreX === 128 && rest.centreY === 128) {
        say('PASS: Y measures the resting gamepad as the stick\'s centre, 128 128');
    } else {
        fail(`the game measured the resting pad as ${rest.centreX} ${rest.centreY}, not 128 128`);
    }
    if (!await toThePad(page)) {
        return;
    }
    say('PASS: the title, the menu and mission 1\'s pad on the canvas exactly as headless');
    if (!await intoTheFlight(page)) {
        fail('\\ on the pad did not start the flight');
        return;
    }
    // The engine run up a little, so the flight's pictures move.
    for (let i = 0; i < 6; i++) {
        const n = await page.evaluate(() => Hoverlance.frames());
        await page.keyboard.press('Equal');
        await until(page, (before) => Hoverlance.frames() > before, 5000, n);
    }

    // The sharp view: the world drawn at the canvas's own size in device pixels.
    await page.keyboard.press('Control+F8');
    if (!await until(page, () => Hoverlance.shown().sharp, 5000)) {
        fail('Ctrl+F8 did not bring the sharp view');
    }
    const before = await page.evaluate(() => Hoverlance.frames());
    await until(page, (n) => Hoverlance.frames() > n + 1, 10000, before);
    // Stopped: the game ends, the canvas keeps its last picture, the replay is downloaded.
    const replay = await downloaded(page, out, () => page.click('#record'), 'page_flight.replay');
    if (!await until(page, () => Hoverlance.ended(), 10000)) {
        fail('Stop did not end the recorded game');
        return;
    }
    const shown = await canvasPicture(page);
    const classic = await gamePicture(page);
    fs.writeFileSync(path.join(out, 'flight_page.rgb'), classic.rgb);
    fs.writeFileSync(path.join(out, 'flight_sharp_page.rgb'), shown.rgb);
    const reference = replayedLastPicture(lastPicture, out, replay, 'flight_replayed',
        { width: shown.width, height: shown.height });
    if (reference === null) {
        return;
    }
    if (classic.width !== 320 || classic.height !== 200 ||
        reference.width !== 320 || reference.height !== 200) {
        fail(`the flight's last picture is ${classic.width} x ${classic.height} on the page, ` +
            `${reference.width} x ${reference.height} headless`);
        return;
    }
    const missed = countDiffering(classic.rgb, reference.rgb);
    if (missed === 0) {
        say('PASS: the recorded flight\'s last picture on the canvas is its headless replay\'s ' +
            'exactly');
    } else {
        fail(`the flight's last picture differs from its headless replay's in ${missed} pixels ` +
            `(see ${out}/flight_page.rgb, flight_replayed.rgb)`);
    }
    // The canvas stands at 4:3 with the page's style sheet, twice as many device pixels as CSS
    // pixels; the sharp view fills it at that size, and is the headless sharp view there.
    if (!shown.sharp || shown.width !== shown.boxWidth || shown.height !== shown.boxHeight) {
        fail(`the sharp view is ${shown.width} x ${shown.height} (shown: ${shown.sharp}), not ` +
            `the canvas's ${shown.boxWidth} x ${shown.boxHeight} device pixels`);
    } else if (Math.abs(shown.width * 3 - shown.height * 4) > 4 || shown.width <= 640) {
        fail(`the canvas stands at ${shown.width} x ${shown.height} device pixels, not 4:3 ` +
            'beyond the game\'s size: the page\'s style sheet is not in force');
    } else {
        const differ = countDiffering(shown.rgb, reference.sharp);
        if (differ === 0) {
            say(`PASS: the sharp view fills the canvas's ${shown.width} x ${shown.height} device ` +
                'pixels (device pixel ratio 2), exactly the one drawn headless at that size');
        } else {
            fail(`the sharp view at ${shown.width} x ${shown.height} differs from the headless ` +
                `one in ${differ} pixels (see ${out}/flight_sharp_page.rgb, ` +
                'flight_replayed_sharp.rgb)');
        }
    }
    // The view's button takes it back to the game's own pixels.
    await page.click('#view-button');
    if (await until(page, () => !Hoverlance.shown().sharp &&
        document.getElementById('view-button').getAttribute('aria-pressed') === 'false', 5000)) {
        say('PASS: the page\'s button brings the game\'s own pixels back');
    } else {
        fail('the button did not bring the classic view back');
        return;
    }
    // Sharp scaling: each game pixel a block of whole device pixels, all blocks of one size, at
    // least as large as the canvas stands (the browser smooths that down), so every stroke of a
    // letter is as wide as every other; each block the game's pixel.
    const blocks = await canvasPicture(page);
    const kx = Math.ceil(blocks.boxWidth / 320);
    const ky = Math.ceil(blocks.boxHeight / 200);
    let uneven = 0;
    if (blocks.width === 320 * kx && blocks.height === 200 * ky) {
        for (let y = 0; y < blocks.height; y++) {
            for (let x = 0; x < blocks.width; x++) {
                const at = 3 * (y * blocks.width + x);
                const game = 3 * (Math.floor(y / ky) * 320 + Math.floor(x / kx));
                if (blocks.rgb[at] !== classic.rgb[game] ||
                    blocks.rgb[at + 1] !== classic.rgb[game + 1] ||
                    blocks.rgb[at + 2] !== classic.rgb[game + 2]) {
                    uneven++;
                }
            }
        }
    }
    if (blocks.width === 320 * kx && blocks.height === 200 * ky && uneven === 0) {
        say(`PASS: scaled sharp, each game pixel is a block of ${kx} x ${ky} device pixels in ` +
            `the canvas (${blocks.width} x ${blocks.height}, standing at ${blocks.boxWidth} x ` +
            `${blocks.boxHeight})`);
    } else {
        fail(`scaled sharp, the canvas is ${blocks.width} x ${blocks.height} for a box of ` +
            `${blocks.boxWidth} x ${blocks.boxHeight} device pixels, ${uneven} of its pixels ` +
            'not their game pixel\'s block');
    }
}

// --- the sound card let go while nothing sounds: paused, and muted ---
async function soundLetGo(page) {
    const state = () => Hoverlance.soundState();
    const samples = async () => (await page.evaluate(() => Hoverlance.sound())).samples;
    // Paused, the speaker falls silent: two seconds later the page lets the sound card go, and
    // the rotor heard again (the engine run up) takes it back.
    await page.keyboard.press('Alt+KeyP');
    const letGo = await until(page, () => Hoverlance.soundState() === 'suspended', 8000);
    await page.keyboard.press('Alt+KeyP');
    const before = await samples();
    for (let i = 0; i < 4; i++) {
        await page.keyboard.press('Equal');
    }
    const back = await until(page, () => Hoverlance.soundState() === 'running', 5000) &&
        await until(page, (n) => Hoverlance.sound().then((s) => s.samples > n), 5000, before);
    if (letGo && back) {
        say('PASS: paused, the page lets the sound card go; the flight going on takes it back');
    } else {
        fail(`the sound card was ${letGo ? '' : 'not '}let go in the pause and ` +
            `${back ? '' : 'not '}taken back after it (${await page.evaluate(state)})`);
    }
    // Muted, the sound card is let go at once, and taken back with the sound.
    await page.click('#mute');
    const muted = await until(page, () => Hoverlance.soundState() === 'suspended', 2000);
    await page.click('#mute');
    const unmuted = await until(page, () => Hoverlance.soundState() === 'running', 2000);
    await page.focus('#screen');
    if (muted && unmuted) {
        say('PASS: muted, the page lets the sound card go; unmuted, it takes it back');
    } else {
        fail(`Mute ${muted ? 'let' : 'did not let'} the sound card go, Unmute ` +
            `${unmuted ? 'took' : 'did not take'} it back`);
    }
}

// --- a flight with the gamepad, left with Esc and Y ---
async function padAndExit(page) {
    const framesAtEnd = await page.evaluate(() => Hoverlance.frames());
    await page.keyboard.press('Space');
    if (await until(page, (n) => Hoverlance.frames() > n && !Hoverlance.ended(), 5000,
        framesAtEnd) && await awaitPicture(page, out, 'question', 640, 200, 5000)) {
        say('PASS: a key after the end starts the program again');
    } else {
        fail('a key after the end did not start the program again');
        return;
    }
    await page.keyboard.press('y');
    if (!await toThePad(page) || !await intoTheFlight(page)) {
        fail('the second flight did not start');
        return;
    }
    await padReachesTheGame(page);

    const sound = await page.evaluate(() => Hoverlance.sound());
    if (sound.samples > 0 && sound.loudest > 0.01) {
        say(`PASS: the speaker was heard: ${sound.samples} samples, peak ` +
            `${sound.loudest.toFixed(2)}; ${sound.dry} changes of the speaker came after ` +
            'their time');
    } else {
        fail(`the speaker was not heard: ${sound.samples} samples, peak ${sound.loudest}`);
    }
    await soundLetGo(page);

    // Leaving for DOS ends the program on the page: Y once the dialog shows.
    await page.keyboard.press('Escape');
    if (!await until(page, exitDialogShown, 5000)) {
        fail('Esc in flight did not show the exit dialog');
        return;
    }
    await page.keyboard.press('y');
    if (await until(page, () => Hoverlance.ended(), 5000)) {
        say('PASS: Esc shows the exit dialog, and Y ends the program on the page');
    } else {
        fail('Esc and Y did not end the program');
    }
}

// --- replays opened, dropped, with a quick load, and stopped ---
async function replays(page) {
    // A replay opened with the page's picker plays as it was recorded, to its last picture.
    const picked = path.join(out, 'session.replay');
    let message = await playedToTheEnd(page, () => page.setInputFiles('#replay', picked), 30000,
        'the replay opened on the page');
    if (message !== null && !message.includes('the replay has ended')) {
        fail('the replay did not play to its end: ' + message);
    } else if (message !== null && await awaitPicture(page, out, 'replay_end', 320, 200, 0)) {
        say('PASS: a replay opened on the page plays to the recorded last picture');
    }

    // A replay dropped on the page plays as one picked does.
    const dropped = await page.evaluateHandle((text) => {
        const transfer = new DataTransfer();
        transfer.items.add(new File([text], 'dropped.replay', { type: 'text/plain' }));
        return transfer;
    }, fs.readFileSync(picked, 'latin1'));
    message = await playedToTheEnd(page, async () => {
        await page.dispatchEvent('#drop', 'dragover', { dataTransfer: dropped });
        await page.dispatchEvent('#drop', 'drop', { dataTransfer: dropped });
    }, 30000, 'the replay dropped on the page');
    if (message !== null && message.startsWith('dropped.replay: the replay has ended')) {
        say('PASS: a replay dropped on the page plays to its end');
    } else if (message !== null) {
        fail('the dropped replay did not play to its end: ' + message);
    }

    // A replay recorded in the window with a quick load in it (Ctrl+F9) plays on the page as
    // headless: the load is made again from the file's bytes, to the window's last checksums.
    const quickLoad = path.join(out, 'window_quick_load.replay');
    message = await playedToTheEnd(page, () => page.setInputFiles('#replay', quickLoad), 90000,
        'the replay with a quick load');
    if (message !== null && !message.includes('the replay has ended, 207 frames as recorded')) {
        fail('the replay with a quick load did not play to its end: ' + message);
    } else if (message !== null && await awaitPicture(page, out, 'quick_load_end', 320, 200, 0)) {
        say('PASS: a replay recorded in the window with a quick load plays on the page to the ' +
            'headless last picture');
    }

    // Esc stops a replay on the page, short of its end, and the page says so.
    const framesBefore = await page.evaluate(() => Hoverlance.frames());
    await page.setInputFiles('#replay', quickLoad);
    if (await until(page, (before) => !Hoverlance.ended() && Hoverlance.frames() > before + 20,
        30000, framesBefore)) {
        await page.keyboard.press('Escape');
        if (await until(page, () => Hoverlance.ended(), 5000)) {
            message = await page.evaluate(() => Hoverlance.message());
            if (message.includes('the replay was stopped')) {
                say('PASS: Esc stops a replay on the page');
            } else {
                fail('after Esc the page says: ' + message);
            }
        } else {
            fail('Esc did not stop the replay within 5 s');
        }
    } else {
        fail('the second replay did not start within 30 s');
    }
}

const errors = [];
try {
    // The page's style sheet in force, on a screen of two device pixels to the CSS pixel.
    const context = await launch(out, 'page', {
        viewport: { width: 1024, height: 900 }, deviceScaleFactor: 2,
    });
    await context.addInitScript(gamepadInPlace);
    const page = context.pages()[0] || await context.newPage();
    watchConsole(page, errors);
    await page.goto(address);
    if (!await until(page, () => Hoverlance.frames() > 0, 20000)) {
        throw new Error('the page showed nothing within 20 s');
    }
    if (await awaitPicture(page, out, 'question', 640, 200, 5000)) {
        say('PASS: the page asks the first question exactly as the headless run does');
    }
    await recordedFlight(page);
    await padAndExit(page);
    await replays(page);
    if (errors.length > 0) {
        fail('the console had errors:\n  ' + errors.join('\n  '));
    } else {
        say('PASS: no error reached the console');
    }
    await context.close();
} catch (error) {
    fail(String(error && error.stack ? error.stack : error));
} finally {
    server.close();
}
process.exit(failed() ? 1 : 0);
