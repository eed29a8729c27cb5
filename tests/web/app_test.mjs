// The page as an app, played the way a player plays it in Debian's Chromium: installable and
// offline, settings kept across a reload, the faults a new player met (a refused replay's
// message, Esc in a replay's title, a replay opened in the middle of a game, Ctrl+F5), a state
// saved on the page and loaded headless and one saved headless loaded on the page, a flight
// recorded on the page and played back headless byte for byte, a
// replay of the page's library watched to its end, and a phone held sideways playing with the
// touch controls to mission 1. Every wait is on what the page shows, with a deadline.
//
// Usage: node app_test.mjs SITE_DIR OUT_DIR GAME LAST_PICTURE
//   SITE_DIR: the built site (tools/web --build-only); OUT_DIR: the headless screenshots as raw
//   RGB (question, title_end, menu, pad: the keys with a joystick; n_title_end, n_menu, n_pad:
//   without one), site_b (the next build of the site) and headless.state (saved headless in
//   mission 1's flight); GAME: the host's hoverlance, which loads the page's state and plays back
//   what the page recorded; LAST_PICTURE: its hoverlance_last_picture (a replay's last picture,
//   as the headless game draws it). CHROMIUM names the browser (default /usr/bin/chromium).
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import {
    awaitPicture, countDiffering, downloaded as download, fail, failed, gamePicture, launch as open,
    replayedLastPicture, say, serve, start, until, watchConsole,
} from './harness.mjs';

const { site, out, game, lastPicture, server, address } = await start();
const launch = (name, options) => open(out, name, options);
const text = (page, id) => page.evaluate((i) => document.getElementById(i).textContent, id);
const downloaded = (page, click, name) => download(page, out, click, name);

// From the question to mission 1 on its pad with `press` (a key or a touch), the pictures
// against the headless run's (`prefix`: '' with a joystick, 'n_' without).
async function toThePad(page, press, prefix) {
    await press(prefix === '' ? 'y' : 'n');
    await press('2');
    if (!await awaitPicture(page, out, prefix + 'title_end', 320, 200, 40000)) {
        return false;
    }
    await press('Space');
    if (!await awaitPicture(page, out, prefix + 'menu', 320, 200, 5000)) {
        return false;
    }
    await press('1');
    return awaitPicture(page, out, prefix + 'pad', 320, 200, 10000);
}

// `\` on the pad, and the flight's first picture.
async function inFlight(page, key) {
    const before = await page.evaluate(() => Hoverlance.frames());
    await key('Backslash');
    if (!await until(page, (n) => Hoverlance.frames() > n, 5000, before)) {
        fail('\\ on the pad did not start the flight');
    }
}

const errors = [];

// --- a wide screen with a keyboard ---
async function wideScreen() {
    const context = await launch('wide', { viewport: { width: 1280, height: 800 } });
    const page = context.pages()[0] || await context.newPage();
    watchConsole(page, errors);
    const key = (k) => page.keyboard.press(k);
    const opened = Date.now();
    await page.goto(address);
    if (!await until(page, () => Hoverlance.frames() > 0, 20000) ||
        !await awaitPicture(page, out, 'question', 640, 200, 5000)) {
        throw new Error('the page did not ask its first question');
    }
    // Told, not judged: the time a test takes is no measure of anything.
    say(`the first picture came ${Date.now() - opened} ms after the page was asked for ` +
        '(three browsers starting at once)');

    // Installable: Chromium itself finds nothing missing, once the service worker runs.
    await until(page, () => navigator.serviceWorker.controller !== null, 10000);
    const cdp = await context.newCDPSession(page);
    let installErrors = [];
    const installable = await (async () => {
        for (const deadline = Date.now() + 10000; Date.now() < deadline;) {
            installErrors = (await cdp.send('Page.getInstallabilityErrors')).installabilityErrors;
            if (installErrors.length === 0) {
                return true;
            }
            await page.waitForTimeout(100);
        }
        return false;
    })();
    if (installable) {
        say('PASS: Chromium finds the page installable (no installability errors)');
    } else {
        fail('Chromium does not find the page installable: ' + JSON.stringify(installErrors));
    }

    // A refused replay: its file, line and reason as a sentence, the way on apart from it.
    const broken = path.join(out, 'broken.replay');
    fs.writeFileSync(broken, 'not a replay\n');
    await page.setInputFiles('#replay', broken);
    if (await until(page, () => Hoverlance.ended(), 10000)) {
        const message = await text(page, 'overlay-message');
        const hint = await text(page, 'overlay-hint');
        if (/^broken\.replay:1: .*\.$/.test(message) && /^Press a key/.test(hint)) {
            say(`PASS: a refused replay says why in a sentence of its own: "${message}"`);
        } else {
            fail(`a refused replay says "${message}" then "${hint}"`);
        }
    } else {
        fail('a refused replay did not end the program with a message');
    }
    await key('Space');
    await awaitPicture(page, out, 'question', 640, 200, 5000);

    // Settings kept across a reload.
    await page.click('#settings-button');
    await page.selectOption('#scaling', 'integer');
    await page.evaluate(() => {
        const v = document.getElementById('volume');
        v.value = '35';
        v.dispatchEvent(new Event('input'));
    });
    await page.click('#mute');
    await page.fill('#bindings', 'KeyQ = "Escape"');
    await page.click('#apply-bindings');
    await page.reload();
    await until(page, () => Hoverlance.frames() > 0, 20000);
    const kept = await page.evaluate(() => ({
        scaling: document.getElementById('scaling').value,
        volume: document.getElementById('volume').value,
        muted: document.getElementById('mute').getAttribute('aria-pressed'),
        integer: document.getElementById('screen').classList.contains('integer'),
        bindings: document.getElementById('bindings').value,
    }));
    if (kept.scaling === 'integer' && kept.volume === '35' && kept.muted === 'true' &&
        kept.integer && kept.bindings === 'KeyQ = "Escape"') {
        say('PASS: the scaling, the volume, the mute and the key bindings are kept across a ' +
            'reload');
    } else {
        fail('the settings after a reload: ' + JSON.stringify(kept));
    }
    await page.click('#settings-button');
    await page.fill('#bindings', 'KeyQ = "Nothing"');
    await page.click('#apply-bindings');
    if (/Nothing/.test(await text(page, 'bindings-problem'))) {
        say('PASS: a binding to no key of the PC is refused, naming it');
    } else {
        fail('a binding to "Nothing" was taken: ' + await text(page, 'bindings-problem'));
    }
    await page.selectOption('#scaling', 'sharp');
    await page.click('#mute');
    await page.click('#settings-button');

    // With the network cut, the page loads again from its offline copy and plays to the menu.
    await context.setOffline(true);
    await page.reload();
    if (await until(page, () => Hoverlance.frames() > 0, 20000) &&
        await awaitPicture(page, out, 'question', 640, 200, 5000)) {
        await key('n');
        await key('2');
        if (await awaitPicture(page, out, 'n_title_end', 320, 200, 40000)) {
            await key('Space');
            if (await awaitPicture(page, out, 'n_menu', 320, 200, 5000)) {
                say('PASS: with the network cut the page loads again and plays to the menu');
            }
        }
    } else {
        fail('with the network cut the page did not load again');
    }
    await context.setOffline(false);

    // A replay opened in the middle of a game asks first; No keeps the game.
    const framesBefore = await page.evaluate(() => Hoverlance.frames());
    await page.selectOption('#library', 'lost_hard_landing');
    await page.click('#watch');
    if (await until(page, () => document.getElementById('ask').open, 5000)) {
        await page.click('#ask-no');
        await key('1');
        if (!await page.evaluate(() => Hoverlance.ended()) &&
            await awaitPicture(page, out, 'n_pad', 320, 200, 10000)) {
            say('PASS: watching a replay in the middle of a game asks first, and No goes on ' +
                'with the game');
        }
    } else {
        fail('watching a replay in the middle of a game did not ask (frames ' +
            `${framesBefore} -> ${await page.evaluate(() => Hoverlance.frames())})`);
    }

    // Ctrl+F5 in flight saves the state and does not reload the page. (The flight's pictures
    // hang on the moments of the keys, which the dialog has moved: they are not compared here.)
    await inFlight(page, key);
    await page.evaluate(() => {
        window.stillHere = true;
    });
    await key('Control+F5');
    if (await until(page, () => document.getElementById('status').textContent === 'state saved',
        5000) && await page.evaluate(() => window.stillHere === true)) {
        say('PASS: Ctrl+F5 in flight saves the state, and the page stays');
    } else {
        fail('Ctrl+F5: the status says "' + await text(page, 'status') + '"' +
            (await page.evaluate(() => window.stillHere) ? '' : ', and the page reloaded'));
    }
    // F12: the game's own pixels as a PNG, as the window's screenshots are.
    const shot = fs.readFileSync(await downloaded(page, () => key('F12'), 'page_shot.png'));
    if (shot.toString('latin1', 1, 4) === 'PNG' && shot.readUInt32BE(16) === 320 &&
        shot.readUInt32BE(20) === 200) {
        say('PASS: F12 downloads the game\'s 320 x 200 picture as a PNG');
    } else {
        fail('F12 did not download a 320 x 200 PNG');
    }
    const state = await downloaded(page, () => page.click('#download-state'), 'page.state');
    const script = path.join(out, 'load_page_state.txt');
    fs.writeFileSync(script, 'key n\nwait 300\nkey 2\nwait 25000\nkey space\nwait 1000\n' +
        `key 1\nwait 3000\nkey \\\nframe 5\nload-state ${state}\nframe 6\n`);
    const loaded = spawnSync(game, ['--headless', '--script', script], { encoding: 'utf8' });
    if (loaded.status === 0) {
        say(`PASS: the state saved on the page (${fs.statSync(state).size} bytes) loads headless`);
    } else {
        fail(`the page's state does not load headless: ${loaded.stderr.trim()}`);
    }

    // Recorded: the game starts again (asking first), a state saved headless is loaded in
    // flight, Stop downloads the replay, and the host's game plays it back headless, checksums
    // and all: the page loaded that state exactly as the headless game does.
    await page.click('#record');
    await until(page, () => document.getElementById('ask').open, 5000);
    await page.click('#ask-yes');
    if (await awaitPicture(page, out, 'question', 640, 200, 10000) &&
        await toThePad(page, key, 'n_')) {
        await inFlight(page, key);
        await page.setInputFiles('#state-file', path.join(out, 'headless.state'));
        if (!await until(page, () => document.getElementById('status').textContent ===
            'state loaded', 5000)) {
            fail('the state saved headless did not load: ' + await text(page, 'status'));
        }
        await key('Equal');
        const at = await page.evaluate(() => Hoverlance.frames());
        await until(page, (n) => Hoverlance.frames() > n + 3, 5000, at);
        const replay = await downloaded(page, () => page.click('#record'), 'page.replay');
        const played = spawnSync(game, ['--headless', '--replay', replay], { encoding: 'utf8' });
        if (played.status === 0) {
            say('PASS: a flight recorded on the page, a state saved headless loaded in it, ' +
                'plays back headless byte for byte (every checksum)');
        } else {
            fail(`the page's recording does not play back headless (status ${played.status}): ` +
                played.stderr.trim());
        }
    } else {
        fail('Record did not start the game again');
    }

    // Esc in the title of a replay stops it at once.
    await until(page, () => Hoverlance.ended(), 5000);
    await page.selectOption('#library', 'lost_collision');
    await page.click('#watch');
    if (await until(page, () => !Hoverlance.ended() && Hoverlance.replaying(), 10000)) {
        const started = Date.now();
        await until(page, (t) => Date.now() > t + 3000, 5000, started);
        await key('Escape');
        const pressed = Date.now();
        if (await until(page, () => Hoverlance.ended(), 1000) &&
            (await page.evaluate(() => Hoverlance.message())).includes('the replay was stopped')) {
            say(`PASS: Esc 3 s into a replay's title stops it at once (${Date.now() - pressed} ms)`);
        } else {
            fail('Esc 3 s into a replay did not stop it within a second');
        }
    } else {
        fail('Watch did not start the library replay');
    }
    await context.close();
}

// --- a replay of the library watched to its end, beside the rest ---
async function watchToTheEnd() {
    const context = await launch('watch', { viewport: { width: 1024, height: 768 } });
    const page = context.pages()[0] || await context.newPage();
    watchConsole(page, errors);
    await page.goto(address);
    await until(page, () => Hoverlance.frames() > 0, 20000);
    await page.selectOption('#library', 'lost_hard_landing');
    await page.click('#watch');
    if (await until(page, () => Hoverlance.ended(), 150000)) {
        const message = await page.evaluate(() => Hoverlance.message());
        const sound = await page.evaluate(() => Hoverlance.sound());
        if (message.includes('the replay has ended, 341 frames as recorded')) {
            say('PASS: the library\'s hard landing watched to its end on the page, every ' +
                `checksum as recorded (${sound.samples} samples of sound)`);
        } else {
            fail('the library replay did not play to its end: ' + message);
        }
    } else {
        fail('the library replay did not end within 150 s');
    }
    await context.close();
}

// --- a phone held sideways, touch only ---
async function phone() {
    const context = await launch('phone', {
        viewport: { width: 844, height: 390 }, hasTouch: true, isMobile: true,
        deviceScaleFactor: 2,
    });
    const page = context.pages()[0] || await context.newPage();
    watchConsole(page, errors);
    await page.goto(address);
    if (!await until(page, () => Hoverlance.frames() > 0, 20000)) {
        throw new Error('the page showed nothing on the phone within 20 s');
    }
    if (await page.evaluate(() => Hoverlance.touchShown())) {
        say('PASS: the touch controls stand beside the picture on a phone');
    } else {
        fail('no touch controls on a phone');
    }
    const centre = async (selector) => {
        const box = await page.locator(selector).first().boundingBox();
        return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
    };
    const overPicture = await page.evaluate(() => {
        const screen = document.getElementById('screen').getBoundingClientRect();
        return [...document.querySelectorAll('#touch-left button, #touch-right button, #stick')]
            .filter((b) => {
                const r = b.getBoundingClientRect();
                return r.right > screen.left + 1 && r.left < screen.right - 1 &&
                    r.bottom > screen.top + 1 && r.top < screen.bottom - 1;
            }).length;
    });
    if (overPicture === 0) {
        say('PASS: no touch control covers the picture');
    } else {
        fail(`${overPicture} touch controls cover the picture`);
    }
    const codes = { y: 'KeyY', n: 'KeyN', 2: 'Digit2', 1: 'Digit1', Space: 'Space',
                    Backslash: 'Backslash', Equal: 'Equal', F8: 'F8' };
    const tap = async (k) => {
        const at = await centre(`.touch button[data-code="${codes[k]}"]`);
        await page.touchscreen.tap(at.x, at.y);
    };
    // Recorded from the start: the flight's pictures hang on the moments of the taps, so its
    // reference is the page's own recording played headless.
    if (!await awaitPicture(page, out, 'question', 640, 200, 5000)) {
        fail('the phone did not ask the first question');
        await context.close();
        return;
    }
    await page.tap('#record');
    if (!await until(page, () => document.getElementById('record').getAttribute('aria-pressed') ===
        'true', 20000) || !await awaitPicture(page, out, 'question', 640, 200, 10000) ||
        !await toThePad(page, tap, '')) {
        fail('the touch controls did not bring the phone to mission 1');
        await context.close();
        return;
    }
    await inFlight(page, tap);
    // The rest of the keys fold out over the picture, and back.
    await page.touchscreen.tap(...Object.values(await centre('#more-keys')));
    const unfolded = await until(page, () => !document.getElementById('touch-more').hidden, 2000);
    await page.touchscreen.tap(...Object.values(await centre('#close-more')));
    if (!unfolded || !await until(page, () => document.getElementById('touch-more').hidden,
        2000)) {
        fail('"Keys…" did not fold the rest of the keys out and back');
    }
    const rest = await page.evaluate(() => Hoverlance.stick());
    if (rest.centreX !== 128 || rest.centreY !== 128) {
        fail(`Y measured the on-screen stick at rest as ${rest.centreX} ${rest.centreY}`);
    }

    // The stick dragged to each side, held while a second finger presses a key.
    const cdp = await context.newCDPSession(page);
    const stick = await centre('#stick');
    const touchEvent = (type, points) => cdp.send('Input.dispatchTouchEvent',
        { type, touchPoints: points });
    const cases = [
        // pushed this far (pixels from the centre, beyond its edge): counts x, y, direction
        [[100, 0], { x: 255, y: 128, direction: 0x4D }],
        [[0, -100], { x: 128, y: 1, direction: 0x48 }],
        [[-100, 0], { x: 1, y: 128, direction: 0x4B }],
        [[0, 100], { x: 128, y: 255, direction: 0x50 }],
    ];
    let right = 0;
    await touchEvent('touchStart', [{ x: stick.x, y: stick.y, id: 1 }]);
    for (const [[dx, dy], expected] of cases) {
        await touchEvent('touchMove', [{ x: stick.x + dx, y: stick.y + dy, id: 1 }]);
        const reached = await until(page, (e) => {
            const s = Hoverlance.stick();
            return s.x === e.x && s.y === e.y && s.direction === e.direction;
        }, 2000, expected);
        if (reached) {
            right++;
        } else {
            fail(`the stick pushed ${dx} ${dy} reached the game as ` +
                `${JSON.stringify(await page.evaluate(() => Hoverlance.stick()))}, not ` +
                JSON.stringify(expected));
        }
    }
    // A second finger on ENG + while the first holds the stick down.
    const engine = await centre('.touch button[data-code="Equal"]');
    await touchEvent('touchMove', [{ x: stick.x, y: stick.y + 100, id: 1 }]);
    await touchEvent('touchStart', [{ x: stick.x, y: stick.y + 100, id: 1 },
        { x: engine.x, y: engine.y, id: 2 }]);
    const both = await until(page, () => Hoverlance.stick().direction === 0x50 &&
        document.querySelector('.touch button[data-code="Equal"]').dataset.held === '', 2000);
    await touchEvent('touchEnd', [{ x: stick.x, y: stick.y + 100, id: 1 }]);
    await touchEvent('touchEnd', []);
    const centred = await until(page, () => {
        const s = Hoverlance.stick();
        return s.x === 128 && s.y === 128 && s.direction === 0;
    }, 2000);
    if (right === cases.length && both && centred) {
        say('PASS: the on-screen stick reaches the game port and the game each way, held ' +
            'while another finger presses a key, and centres when let go');
    } else if (!both || !centred) {
        fail(`multi-touch: stick and key together ${both}, centred when let go ${centred}`);
    }

    // Up into the air with the taps: the engine run up, the collective raised, one tap a frame
    // (the game takes one key a frame and lets the rest go). The altitude's digits tell when the
    // wheels are off the pad.
    const readout = (p, x, y) => {
        const rows = [];
        for (let row = y; row < y + 8; row++) {
            rows.push(p.rgb.subarray(3 * (row * 320 + x), 3 * (row * 320 + x + 32)).toString('hex'));
        }
        return rows.join('');
    };
    const altitude = async () => readout(await gamePicture(page), 232, 128);
    const onThePad = await altitude();
    const tapAFrame = async (k, times) => {
        for (let i = 0; i < times; i++) {
            const n = await page.evaluate(() => Hoverlance.frames());
            await tap(k);
            await until(page, (before) => Hoverlance.frames() > before, 2000, n);
        }
    };
    await tapAFrame('Equal', 70);
    await tapAFrame('F8', 10);
    let airborne = false;
    for (const deadline = Date.now() + 90000; !airborne && Date.now() < deadline;) {
        airborne = await altitude() !== onThePad;
        if (!airborne) {
            await page.waitForTimeout(100);
        }
    }
    if (!airborne) {
        fail('the phone\'s helicopter did not leave the pad within 90 s');
        await context.close();
        return;
    }
    // In the air, the stick held to the right: the helicopter turns, its heading's readout
    // moves on. Still held when the recording stops.
    const headingInTheAir = readout(await gamePicture(page), 104, 168);
    const turning = await page.evaluate(() => Hoverlance.frames());
    await touchEvent('touchStart', [{ x: stick.x, y: stick.y, id: 1 }]);
    await touchEvent('touchMove', [{ x: stick.x + 100, y: stick.y, id: 1 }]);
    await until(page, (n) => Hoverlance.frames() > n + 12, 20000, turning);
    const replay = await downloaded(page, () => page.tap('#record'), 'phone.replay');
    if (!await until(page, () => Hoverlance.ended(), 10000)) {
        fail('Stop did not end the phone\'s recorded game');
    }
    const shown = await gamePicture(page);
    fs.writeFileSync(path.join(out, 'phone_page.rgb'), shown.rgb);
    const replayed = replayedLastPicture(lastPicture, out, replay, 'phone_replayed');
    if (replayed !== null) {
        const state = replayed.state;
        const missed = countDiffering(shown.rgb, replayed.rgb);
        if (missed !== 0 || shown.width !== 320 || replayed.width !== 320) {
            fail(`the phone's last picture differs from its headless replay's in ${missed} ` +
                `pixels (see ${out}/phone_page.rgb, phone_replayed.rgb)`);
        } else if (!(state.altitude > 0 && state.direction_key === 0x4D &&
            readout(shown, 104, 168) !== headingInTheAir)) {
            fail('the on-screen stick did not turn the phone\'s helicopter in the air: altitude ' +
                `${state.altitude}, direction key ${state.direction_key}, heading ` +
                `${state.heading} (its readout ${readout(shown, 104, 168) === headingInTheAir
                    ? 'unchanged' : 'moved'})`);
        } else {
            say('PASS: taps bring a phone to mission 1 and into the air, the on-screen stick held ' +
                `right turns the helicopter there (altitude ${state.altitude}, heading ` +
                `${state.heading}), and the last picture is the headless replay's of the ` +
                'recording exactly');
        }
    }
    await touchEvent('touchEnd', []);
    await page.screenshot({ path: path.join(out, 'phone.png') });
    await context.close();
}

// --- a server caught halfway through an update: no offline copy of a mix of two builds ---
async function halfUpdated() {
    const mixed = path.join(out, 'mixed_site');
    fs.cpSync(site, mixed, { recursive: true });
    fs.appendFileSync(path.join(mixed, 'page.css'), '/* the next build */\n');
    const other = await serve(mixed);
    const context = await launch('mixed', { viewport: { width: 800, height: 600 } });
    const page = context.pages()[0] || await context.newPage();
    try {
        await page.goto(`http://127.0.0.1:${other.port}/`);
        await until(page, () => Hoverlance.frames() > 0, 20000);
        // The install gives up: its worker is let go, and no cache holds part of a build.
        const settled = await until(page, () => Hoverlance.offlineCopy() === 'redundant', 20000);
        const state = await page.evaluate(async () => ({
            worker: Hoverlance.offlineCopy(),
            caches: (await caches.keys()).filter((k) => k.startsWith('hoverlance-')),
        }));
        if (settled && state.caches.length === 0) {
            say('PASS: a file of another build on the server: nothing is kept offline, no mix');
        } else {
            fail('a server with a file of another build: ' + JSON.stringify(state));
        }
    } finally {
        await context.close();
        other.server.close();
    }
}

// --- an update from one build to the next over an offline copy: the old copy stays in use, whole,
// until the next build is whole on the server and in the cache; then the next one is served ---
async function updated() {
    const served = path.join(out, 'updated_site');
    const next = path.join(out, 'site_b');
    fs.cpSync(site, served, { recursive: true });
    const update = await serve(served);
    const context = await launch('update', { viewport: { width: 800, height: 600 } });
    const page = context.pages()[0] || await context.newPage();
    const put = (name) => fs.copyFileSync(path.join(next, name), path.join(served, name));
    // What the page runs: the next build's page or the first one's, the style sheet it got,
    // the builds kept offline, and the newest worker's state.
    const seen = () => page.evaluate(async () => ({
        next: document.documentElement.innerHTML.includes('the next build'),
        style: (await (await fetch('page.css')).text()).includes('the next build'),
        caches: (await caches.keys()).filter((k) => k.startsWith('hoverlance-')).sort(),
        worker: Hoverlance.offlineCopy(),
        update: !document.getElementById('update').hidden,
    }));
    const reloaded = async () => {
        await page.reload();
        return until(page, () => Hoverlance.frames() > 0, 20000);
    };
    try {
        await page.goto(`http://127.0.0.1:${update.port}/`);
        await until(page, () => Hoverlance.frames() > 0, 20000);
        await until(page, () => navigator.serviceWorker.controller !== null &&
            Hoverlance.offlineCopy() === 'activated', 20000);
        const first = await seen();
        if (first.next || first.caches.length !== 1) {
            fail('the first build is not kept offline: ' + JSON.stringify(first));
            return;
        }
        // Halfway: the next build's page and style sheet on the server, its worker not yet. The
        // page comes whole from the first build's copy.
        put('index.html');
        put('page.css');
        await reloaded();
        const half = await seen();
        // Halfway the other way: the next build's worker, with one file still of the first
        // build (the script): its install gives up, and the first build stays in use.
        for (const name of fs.readdirSync(next)) {
            if (name !== 'page.js' && fs.statSync(path.join(next, name)).isFile()) {
                put(name);
            }
        }
        fs.appendFileSync(path.join(served, 'page.js'), '// a script of neither build\n');
        await reloaded();
        const refused = await until(page, () => Hoverlance.offlineCopy() === 'redundant', 20000);
        const mixed = await seen();
        // The next build whole on the server: it is fetched beside the first, and waits while
        // this page of the first build is open; the page offers it.
        put('page.js');
        await reloaded();
        const waiting = await until(page, () => Hoverlance.offlineCopy() === 'installed' &&
            !document.getElementById('update').hidden, 20000);
        const both = await seen();
        const fine = (v) => !v.next && !v.style && v.caches.length === 1 &&
            v.caches[0] === first.caches[0];
        if (fine(half) && refused && fine(mixed) && waiting && !both.next && !both.style &&
            both.caches.length === 2) {
            say('PASS: over an offline copy, a server halfway through an update (the next ' +
                'build\'s page, or its worker beside a file of neither) leaves the first build in ' +
                'use, whole; the next one whole is kept beside it, and offered');
        } else {
            fail('an update over an offline copy: ' + JSON.stringify({ first, half, refused,
                mixed, waiting, both }));
        }
        // Taken: the page loads again as the next build, and only it is kept, offline too.
        await page.click('#update');
        const taken = await until(page, async () => document.documentElement.innerHTML
            .includes('the next build') && Hoverlance.frames() > 0, 20000);
        await context.setOffline(true);
        const offline = taken && await reloaded();
        const after = await seen();
        if (taken && offline && after.next && after.style && after.caches.length === 1 &&
            after.caches[0] !== first.caches[0]) {
            say('PASS: the new version taken, the next build is served, alone in the cache, ' +
                'and offline');
        } else {
            fail('after the update: ' + JSON.stringify({ taken, offline, after }));
        }
    } finally {
        await context.close();
        update.server.close();
    }
}

try {
    const results = await Promise.allSettled([wideScreen(), watchToTheEnd(), phone(),
        halfUpdated(), updated()]);
    for (const r of results) {
        if (r.status === 'rejected') {
            fail(String(r.reason && r.reason.stack ? r.reason.stack : r.reason));
        }
    }
    if (errors.length > 0) {
        fail('the console had errors:\n  ' + errors.join('\n  '));
    } else {
        say('PASS: no error reached the console');
    }
} finally {
    server.close();
}
process.exit(failed() ? 1 : 0);
