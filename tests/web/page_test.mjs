// The browser build played the way a player plays it, in Debian's Chromium: the page loaded from
// a local server, the two questions answered with key presses, the title waited through, the
// menu, mission 1 and `\` on its pad; the canvas must then hold exactly the pixels of a
// headless screenshot of the same keys, the sound must run from the first key on, Esc and Y
// must end the program and a key start it again, a replay opened with the page's picker must
// play to the recorded last picture, and nothing may reach the console as an error.
//
// Usage: node page_test.mjs SITE_DIR OUT_DIR
//   SITE_DIR holds the built page (index.html, hoverlance.js, hoverlance.wasm, ...); OUT_DIR
//   holds the headless screenshots as raw RGB (question.rgb, 640 x 200; flight_NN.rgb,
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

const browser = await chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    // Root (a container) has no sandbox for the renderer.
    args: process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [],
});
try {
    const page = await browser.newPage({ viewport: { width: 1024, height: 900 } });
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

    await page.keyboard.press('n'); // no joystick
    if (await until(page, () => Hoverlance.soundState() === 'running' && Hoverlance.soundReady(),
        5000)) {
        say('PASS: the AudioContext runs after the first key');
    } else {
        fail('the AudioContext is ' + await page.evaluate(() => Hoverlance.soundState()) +
            ' after the first key');
    }
    await sleep(300);
    await page.keyboard.press('2'); // EGA
    await sleep(19000); // the title's fly-over
    await page.keyboard.press('Space'); // to the menu
    await sleep(1000);
    await page.keyboard.press('1'); // mission 1
    await sleep(3000);
    await page.keyboard.press('Backslash'); // start the flight
    await sleep(1000);
    if (await awaitPicture(page, 'flight', 320, 200, 1500)) {
        say('PASS: mission 1 starts on the canvas exactly as in the headless run');
    }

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
