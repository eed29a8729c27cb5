// The browser build played the way a player plays it, in Debian's Chromium: the page loaded from
// a local server, the two questions answered with key presses (a gamepad plugged in, resting:
// Y, a joystick), the title waited through, the menu, mission 1 and `\` on its pad; the canvas
// must then hold exactly the pixels of a headless screenshot of the same keys with the stick at
// rest, the pad moved, pressed, pulled out and plugged in again must reach the game port and the
// game as the window's stick does, the sound must run from the first key on, Esc and Y
// must end the program and a key start it again, a replay opened with the page's picker must
// play to the recorded last picture, and nothing may reach the console as an error.
//
// Usage: node page_test.mjs SITE_DIR OUT_DIR
//   SITE_DIR holds the built page (index.html, hoverlance.js, hoverlance.wasm, ...); OUT_DIR
//   holds the headless screenshots as raw RGB (question.rgb, 640 x 200; flight_*_NN.rgb,
//   320 x 200, the moments after `\` the canvas may show; replay_end.rgb, the last picture of
//   session.replay), and receives the canvas's pixels.
//   CHROMIUM names the browser (default /usr/bin/chromium).
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { chromium } from 'playwright-core';

const [siteArg, outArg] = process.argv.slice(2);
if (!siteArg || !outArg) {
    console.error('usage: node page_test.mjs SITE_DIR OUT_DIR');
    process.exit(2);
}
const site = path.resolve(siteArg);
const out = path.resolve(outArg);

const say = (text) => console.log('page_test: ' + text);
let failed = false;
const fail = (text) => {
    say('FAIL: ' + text);
    failed = true;
};

// The page's own server, on the loopback address and a port nobody holds.
const types = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.wasm': 'application/wasm',
};
const server = http.createServer((request, response) => {
    const url = new URL(request.url, 'http://localhost');
    const name = url.pathname === '/' ? 'index.html' : decodeURIComponent(url.pathname.slice(1));
    const file = path.join(site, path.normalize(name));
    if (!file.startsWith(site + path.sep) || !fs.existsSync(file)) {
        response.writeHead(404).end();
        return;
    }
    response.writeHead(200, {
        'Content-Type': types[path.extname(file)] || 'application/octet-stream',
    });
    response.end(fs.readFileSync(file));
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const port = server.address().port;

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Waits until `condition(arg)` (in the page) is true, for at most `ms`.
async function until(page, condition, ms, arg) {
    const deadline = Date.now() + ms;
    while (Date.now() < deadline) {
        if (await page.evaluate(condition, arg)) {
            return true;
        }
        await sleep(50);
    }
    return false;
}

// The headless screenshots NAME.rgb or NAME_*.rgb (raw RGB) in OUT_DIR.
function references(name) {
    return fs.readdirSync(out)
        .filter((f) => f === name + '.rgb' || (f.startsWith(name + '_') && /_\d+\.rgb$/.test(f)))
        .map((f) => fs.readFileSync(path.join(out, f)));
}

// The canvas's pixels against the headless screenshots `expected`: the fewest pixels that
// differ from one of them, or a reason why they cannot be compared. Kept in OUT_DIR as
// NAME_page.rgb.
async function differing(page, name, expected, width, height) {
    const canvas = await page.evaluate(() => {
        const image = Hoverlance.pixels();
        return { width: image.width, height: image.height, rgba: Array.from(image.data) };
    });
    if (canvas.width !== width || canvas.height !== height) {
        return `the canvas is ${canvas.width} x ${canvas.height}, not ${width} x ${height}`;
    }
    const rgb = Buffer.alloc(width * height * 3);
    for (let i = 0; i < width * height; i++) {
        for (let c = 0; c < 3; c++) {
            rgb[3 * i + c] = canvas.rgba[4 * i + c];
        }
    }
    fs.writeFileSync(path.join(out, name + '_page.rgb'), rgb);
    let fewest = width * height;
    for (const reference of expected) {
        let count = 0;
        for (let i = 0; i < width * height; i++) {
            if (rgb[3 * i] !== reference[3 * i] || rgb[3 * i + 1] !== reference[3 * i + 1] ||
                rgb[3 * i + 2] !== reference[3 * i + 2]) {
                count++;
            }
        }
        fewest = Math.min(fewest, count);
    }
    return fewest;
}

// Looks at the canvas until it shows one of the headless screenshots `name`, for at most `ms`
// (the game may still be a frame short of it).
async function awaitPicture(page, name, width, height, ms) {
    const expected = references(name);
    if (expected.length === 0) {
        fail(`no headless screenshot ${name} in ${out}`);
        return false;
    }
    const deadline = Date.now() + ms;
    let result;
    do {
        result = await differing(page, name, expected, width, height);
        if (result === 0) {
            return true;
        }
        await sleep(100);
    } while (Date.now() < deadline);
    fail(`the canvas does not show ${name} as the headless run does: ` +
        (typeof result === 'number' ? `${result} of ${width * height} pixels differ` : result) +
        ` (see ${out}/${name}_page.rgb)`);
    return false;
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
    const same = (a, b) => a.x === b.x && a.y === b.y && a.buttons === b.buttons &&
        a.direction === b.direction;
    let right = 0;
    for (const [axes, pressed, plugged, expected] of cases) {
        await page.evaluate(([a, p, connected]) => {
            testPad.set(a, p);
            testPad.plug(connected);
        }, [axes, pressed, plugged]);
        // The game takes the pad once a frame.
        let seen = await page.evaluate(() => Hoverlance.stick());
        for (const deadline = Date.now() + 1000; !same(seen, expected) && Date.now() < deadline;) {
            await sleep(20);
            seen = await page.evaluate(() => Hoverlance.stick());
        }
        if (same(seen, expected)) {
            right++;
        } else {
            fail(`the pad at ${axes} pressing [${pressed}]${plugged ? '' : ' pulled out'} ` +
                `reached the game as ${JSON.stringify(seen)}, not ${JSON.stringify(expected)}`);
        }
    }
    if (right === cases.length) {
        say(`PASS: the gamepad reaches the game port and the game: ${right} positions, ` +
            'buttons, pulled out and plugged in again');
    }
}

// The sharp view on the page: Ctrl+F8 puts the world drawn at the canvas's own size in device
// pixels into the canvas, which is then the game's picture at each game pixel's centre but
// beside the world's edges; the page's button takes it back to the game's pixels.
async function sharpViewOnThePage(page) {
    const expected = references('flight');
    await page.keyboard.press('Control+F8');
    if (!(await until(page, () => Hoverlance.shown().sharp, 3000))) {
        fail('Ctrl+F8 did not bring the sharp view');
        return;
    }
    await sleep(300);
    const shown = await page.evaluate(() => Hoverlance.shown());
    if (shown.width !== shown.boxWidth || shown.height !== shown.boxHeight) {
        fail(`the sharp view is ${shown.width} x ${shown.height}, not the canvas's ` +
            `${shown.boxWidth} x ${shown.boxHeight} device pixels`);
        return;
    }
    // Taken at each game pixel's centre: the black band above and the panel exactly the
    // game's, the window's world the game's but beside its edges.
    let fewest = null;
    for (const reference of expected) {
        let world = 0;
        let elsewhere = 0;
        for (let y = 0; y < 200; y++) {
            for (let x = 0; x < 320; x++) {
                const sx = Math.floor((x + 0.5) * shown.width / 320);
                const sy = Math.floor((y + 0.5) * shown.height / 200);
                const at = 4 * (sy * shown.width + sx);
                const r = 3 * (y * 320 + x);
                if (shown.rgba[at] !== reference[r] || shown.rgba[at + 1] !== reference[r + 1] ||
                    shown.rgba[at + 2] !== reference[r + 2]) {
                    if (y >= 29 && y <= 110) {
                        world++;
                    } else {
                        elsewhere++;
                    }
                }
            }
        }
        if (fewest === null || world + 1000 * elsewhere < fewest.world + 1000 * fewest.elsewhere) {
            fewest = { world, elsewhere };
        }
    }
    if (fewest.elsewhere === 0 && fewest.world > 0 && fewest.world <= 800) {
        say(`PASS: Ctrl+F8 draws the sharp view at the canvas's ${shown.width} x ` +
            `${shown.height} device pixels, the game's picture at its pixels' centres but for ` +
            `${fewest.world} beside the world's edges`);
    } else {
        fail(`the sharp view differs from the game's picture in ${fewest.world} pixels of the ` +
            `window and ${fewest.elsewhere} elsewhere`);
    }
    await page.click('#view-button');
    if (await until(page, () => !Hoverlance.shown().sharp, 3000) &&
        await awaitPicture(page, 'flight', 320, 200, 1500)) {
        say('PASS: the page\'s button brings the game\'s own pixels back');
    } else {
        fail('the button did not bring the classic view back');
    }
}

const browser = await chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    // Root (a container) has no sandbox for the renderer.
    args: process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [],
});
try {
    const page = await browser.newPage({ viewport: { width: 1024, height: 900 } });
    // A gamepad in the first place before the page's scripts run (headless Chromium has none):
    // the test moves its axes and presses its buttons, pulls it out and plugs it in again.
    await page.addInitScript(() => {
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
    });
    const errors = [];
    page.on('console', (message) => {
        if (message.type() === 'error') {
            errors.push(message.text());
        }
    });
    page.on('pageerror', (error) => errors.push(String(error)));

    // Noon at start, as the headless runs: the panel's clock shows it.
    await page.goto(`http://127.0.0.1:${port}/?clock=12:00:00`);
    if (!(await until(page, () => Hoverlance.frames() > 0, 20000))) {
        throw new Error('the page showed nothing within 20 s');
    }
    if (await awaitPicture(page, 'question', 640, 200, 5000)) {
        say('PASS: the page asks the first question exactly as the headless run does');
    }
    if (await page.evaluate(() => Hoverlance.soundState()) === 'running') {
        fail('the sound ran before the player pressed a key');
    }

    if ((await page.evaluate(() => Hoverlance.stick())).centreX !== -1) {
        fail('the game took a joystick before the player said he had one');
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
    await page.keyboard.press('2'); // EGA
    await awaitPicture(page, 'title', 320, 200, 60000); // after the title's fly-over
    await page.keyboard.press('Space'); // to the menu
    await awaitPicture(page, 'menu', 320, 200, 20000);
    await page.keyboard.press('1'); // mission 1
    await sleep(3000); // as long on the pad as the headless run: the wind moves on meanwhile
    await page.keyboard.press('Backslash'); // start the flight
    if (await awaitPicture(page, 'flight', 320, 200, 8000)) {
        say('PASS: mission 1 starts on the canvas exactly as in the headless run');
    }

    await sharpViewOnThePage(page);

    await padReachesTheGame(page);

    const sound = await page.evaluate(() => Hoverlance.sound());
    if (sound.samples > 0 && sound.loudest > 0.01) {
        say(`PASS: the speaker was heard: ${sound.samples} samples, peak ` +
            `${sound.loudest.toFixed(2)}; the sound ran dry ${sound.dry} times`);
    } else {
        fail(`the speaker was not heard: ${sound.samples} samples, peak ${sound.loudest}`);
    }

    // Leaving for DOS ends the program on the page; a key starts it again.
    await page.keyboard.press('Escape');
    await sleep(500);
    await page.keyboard.press('y');
    if (await until(page, () => Hoverlance.ended(), 5000)) {
        say('PASS: leaving for DOS ends the program on the page');
    } else {
        fail('Esc and Y did not end the program');
    }
    const framesAtEnd = await page.evaluate(() => Hoverlance.frames());
    await page.keyboard.press('Space');
    if (await until(page, (before) => Hoverlance.frames() > before && !Hoverlance.ended(), 5000,
        framesAtEnd) && await awaitPicture(page, 'question', 640, 200, 5000)) {
        say('PASS: a key after the end starts the program again');
    } else {
        fail('a key after the end did not start the program again');
    }

    // A replay opened with the page's picker plays as it was recorded, to its last picture.
    await page.setInputFiles('#replay', path.join(out, 'session.replay'));
    if (await until(page, () => Hoverlance.ended(), 20000)) {
        const message = await page.evaluate(() => Hoverlance.message());
        if (!message.includes('the replay has ended')) {
            fail('the replay did not play to its end: ' + message);
        } else if (await awaitPicture(page, 'replay_end', 320, 200, 0)) {
            say('PASS: a replay opened on the page plays to the recorded last picture');
        }
    } else {
        fail('the replay opened on the page did not end within 20 s');
    }

    // A replay dropped on the page plays as one picked does.
    const sessionText = fs.readFileSync(path.join(out, 'session.replay'), 'latin1');
    const dropped = await page.evaluateHandle((text) => {
        const transfer = new DataTransfer();
        transfer.items.add(new File([text], 'dropped.replay', { type: 'text/plain' }));
        return transfer;
    }, sessionText);
    await page.dispatchEvent('#drop', 'dragover', { dataTransfer: dropped });
    await page.dispatchEvent('#drop', 'drop', { dataTransfer: dropped });
    if (await until(page, () => !Hoverlance.ended(), 5000) &&
        await until(page, () => Hoverlance.ended(), 20000)) {
        const message = await page.evaluate(() => Hoverlance.message());
        if (message.startsWith('dropped.replay: the replay has ended')) {
            say('PASS: a replay dropped on the page plays to its end');
        } else {
            fail('the dropped replay did not play to its end: ' + message);
        }
    } else {
        fail('the replay dropped on the page did not play and end within 20 s');
    }

    // A replay recorded in the window with a quick load in it (Ctrl+F9) plays on the page as
    // headless: the load is made again from the file's bytes, to the window's last checksums.
    await page.setInputFiles('#replay', path.join(out, 'window_quick_load.replay'));
    if (await until(page, () => !Hoverlance.ended(), 5000) &&
        await until(page, () => Hoverlance.ended(), 60000)) {
        const message = await page.evaluate(() => Hoverlance.message());
        if (!message.includes('the replay has ended, 207 frames as recorded')) {
            fail('the replay with a quick load did not play to its end: ' + message);
        } else if (await awaitPicture(page, 'quick_load_end', 320, 200, 0)) {
            say('PASS: a replay recorded in the window with a quick load plays on the page ' +
                'to the headless last picture');
        }
    } else {
        fail('the replay with a quick load did not end on the page within 60 s');
    }

    // Esc stops a replay on the page, short of its end, and the page says so.
    const framesBefore = await page.evaluate(() => Hoverlance.frames());
    await page.setInputFiles('#replay', path.join(out, 'window_quick_load.replay'));
    if (await until(page, (before) => !Hoverlance.ended() && Hoverlance.frames() > before + 20,
        20000, framesBefore)) {
        await page.keyboard.press('Escape');
        if (await until(page, () => Hoverlance.ended(), 5000)) {
            const message = await page.evaluate(() => Hoverlance.message());
            if (message.includes('the replay was stopped')) {
                say('PASS: Esc stops a replay on the page');
            } else {
                fail('after Esc the page says: ' + message);
            }
        } else {
            fail('Esc did not stop the replay within 5 s');
        }
    } else {
        fail('the second replay did not start within 20 s');
    }

    if (errors.length > 0) {
        fail('the console had errors:\n  ' + errors.join('\n  '));
    } else {
        say('PASS: no error reached the console');
    }
} catch (error) {
    fail(String(error));
} finally {
    await browser.close();
    server.close();
}
process.exit(failed ? 1 : 0);
