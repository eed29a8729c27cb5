// What the page's browser tests share: the page's own static server on the loopback address,
// the browser, waiting on what the page shows (with a deadline, never a fixed sleep), the canvas's
// pixels against the headless screenshots, and the headless game run on what the page made.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { chromium } from 'playwright-core';

// Each line a test tells starts with its name (page_test, app_test).
const testName = path.basename(process.argv[1] || 'web_test', '.mjs');
export const say = (text) => console.log(testName + ': ' + text);
let failures = 0;
export const fail = (text) => {
    say('FAIL: ' + text);
    failures++;
};
export const failed = () => failures > 0;

const types = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.css': 'text/css; charset=utf-8',
    '.webmanifest': 'application/manifest+json',
    '.png': 'image/png',
    '.wasm': 'application/wasm',
};

// Serves `site` as any static server would: the files as they are, nothing compressed on the
// way (the page fetches its large files compressed itself). Counts the bytes handed out.
export async function serve(site) {
    const served = { bytes: 0, files: new Map() };
    const server = http.createServer((request, response) => {
        const url = new URL(request.url, 'http://localhost');
        const name = url.pathname === '/' ? 'index.html' : decodeURIComponent(url.pathname.slice(1));
        const file = path.join(site, path.normalize(name));
        if (!file.startsWith(site + path.sep) || !fs.existsSync(file) ||
            !fs.statSync(file).isFile()) {
            response.writeHead(404).end();
            return;
        }
        const bytes = fs.readFileSync(file);
        served.bytes += bytes.length;
        served.files.set(name, (served.files.get(name) || 0) + 1);
        response.writeHead(200, {
            'Content-Type': types[path.extname(file)] || 'application/octet-stream',
            'Cache-Control': 'no-cache',
        });
        response.end(bytes);
    });
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    return { server, port: server.address().port, served };
}

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// A browser of its own with its profile in `out` (nothing is left in the temporary folder),
// downloads taken; `options` as Playwright's (a viewport, touch, a device scale).
export function launch(out, name, options) {
    return chromium.launchPersistentContext(fs.mkdtempSync(path.join(out, `profile-${name}-`)), {
        executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
        headless: true,
        acceptDownloads: true,
        // Root (a container) has no sandbox for the renderer.
        args: process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [],
        ...options,
    });
}

// Saves what `click` makes the page download as `out`/`name`; its path.
export async function downloaded(page, out, click, name) {
    const [download] = await Promise.all([page.waitForEvent('download', { timeout: 20000 }),
        click()]);
    const file = path.join(out, name);
    await download.saveAs(file);
    return file;
}

// The test's command line, SITE_DIR OUT_DIR GAME LAST_PICTURE, taken, and the site served: the
// built site (tools/web --build-only), the folder of the headless screenshots (raw RGB) and of
// what the test keeps, the host's hoverlance and its hoverlance_last_picture. The page's
// address starts its clock at noon, as the headless runs do (the panel's clock shows it).
export async function start() {
    const [site, out, game, lastPicture] = process.argv.slice(2).map((a) => path.resolve(a));
    if (process.argv.length !== 6) {
        console.error(`usage: node ${testName}.mjs SITE_DIR OUT_DIR GAME LAST_PICTURE`);
        process.exit(2);
    }
    const { server, port } = await serve(site);
    return { site, out, game, lastPicture, server, address: `http://127.0.0.1:${port}/?clock=12:00:00` };
}

// The replay `file` played headless to its end by `lastPicture` (hoverlance_last_picture): its
// last picture as the game drew it (`name`.rgb in `out`, with its size), the game's state there
// (the headless dump), and, when `sharp` gives a size, the sharp view of that picture at that
// size (`name`_sharp.rgb). Null, told, when the replay does not play as recorded.
export function replayedLastPicture(lastPicture, out, file, name, sharp) {
    const classic = path.join(out, name + '.rgb');
    const args = [file, classic];
    if (sharp) {
        args.push(path.join(out, name + '_sharp.rgb'), String(sharp.width), String(sharp.height));
    }
    const run = spawnSync(lastPicture, args, { encoding: 'utf8' });
    if (run.status !== 0) {
        fail(`${path.basename(file)} does not play back headless to its end (status ` +
            `${run.status}): ${run.stderr.trim()}`);
        return null;
    }
    const [size, state] = run.stdout.split('\n');
    const [width, height] = size.split(' ').map(Number);
    return {
        width, height, rgb: fs.readFileSync(classic), state: JSON.parse(state),
        sharp: sharp ? fs.readFileSync(path.join(out, name + '_sharp.rgb')) : null,
    };
}

// Opens a replay with `open` and waits for it to start and then to end, for at most `ms`: the
// page's message at its end, or null, told as `what` not ending.
export async function playedToTheEnd(page, open, ms, what) {
    await open();
    if (await until(page, () => !Hoverlance.ended(), 5000) &&
        await until(page, () => Hoverlance.ended(), ms)) {
        return page.evaluate(() => Hoverlance.message());
    }
    fail(`${what} did not play and end within ${ms / 1000} s`);
    return null;
}

// Waits until `condition(arg)` (in the page) is true, for at most `ms`: true if it came true.
export async function until(page, condition, ms, arg) {
    const deadline = Date.now() + ms;
    for (;;) {
        try {
            if (await page.evaluate(condition, arg)) {
                return true;
            }
        } catch (e) {
            // The page is between two documents (a reload): look again.
        }
        if (Date.now() >= deadline) {
            return false;
        }
        await pause(40);
    }
}

// The headless screenshots NAME.rgb or NAME_NN.rgb (raw RGB) in `out`.
export function references(out, name) {
    return fs.readdirSync(out)
        .filter((f) => f === name + '.rgb' || (f.startsWith(name + '_') && /_\d+\.rgb$/.test(f)))
        .map((f) => fs.readFileSync(path.join(out, f)));
}

// RGBA bytes (an array) as raw RGB.
function rgbOf(rgba, count) {
    const rgb = Buffer.alloc(count * 3);
    for (let i = 0; i < count; i++) {
        rgb[3 * i] = rgba[4 * i];
        rgb[3 * i + 1] = rgba[4 * i + 1];
        rgb[3 * i + 2] = rgba[4 * i + 2];
    }
    return rgb;
}

// The game's own pixels the canvas shows (Hoverlance.pixels), as raw RGB.
export async function gamePicture(page) {
    const image = await page.evaluate(() => {
        const p = Hoverlance.pixels();
        return { width: p.width, height: p.height, rgba: Array.from(p.data) };
    });
    return { width: image.width, height: image.height, rgb: rgbOf(image.rgba, image.width * image.height) };
}

// What the canvas itself holds (the sharp view's picture when it is shown), as raw RGB, with the
// size the canvas stands at in device pixels and whether the sharp view is in it.
export async function canvasPicture(page) {
    const shown = await page.evaluate(() => Hoverlance.shown());
    return { ...shown, rgba: undefined, rgb: rgbOf(shown.rgba, shown.width * shown.height) };
}

// How many pixels of two raw RGB pictures of one size differ.
export function countDiffering(a, b) {
    let count = 0;
    for (let i = 0; i < a.length; i += 3) {
        if (a[i] !== b[i] || a[i + 1] !== b[i + 1] || a[i + 2] !== b[i + 2]) {
            count++;
        }
    }
    return count;
}

// The canvas's game pixels against the screenshots `expected`: the fewest pixels that differ
// from one of them, or why they cannot be compared. Kept in `out` as NAME_page.rgb.
async function differing(page, out, name, expected, width, height) {
    const canvas = await gamePicture(page);
    if (canvas.width !== width || canvas.height !== height) {
        return `the canvas is ${canvas.width} x ${canvas.height}, not ${width} x ${height}`;
    }
    fs.writeFileSync(path.join(out, name + '_page.rgb'), canvas.rgb);
    return Math.min(width * height, ...expected.map((r) => countDiffering(canvas.rgb, r)));
}

// Looks at the canvas until it shows one of the headless screenshots `name` exactly, for at
// most `ms`; a failure says how far it was.
export async function awaitPicture(page, out, name, width, height, ms) {
    const expected = references(out, name);
    if (expected.length === 0) {
        fail(`no headless screenshot ${name} in ${out}`);
        return false;
    }
    const deadline = Date.now() + ms;
    let result;
    for (;;) {
        try {
            result = await differing(page, out, name, expected, width, height);
        } catch (e) {
            result = String(e);
        }
        if (result === 0) {
            return true;
        }
        if (Date.now() >= deadline) {
            break;
        }
        await pause(60);
    }
    fail(`the canvas does not show ${name} as the headless run does: ` +
        (typeof result === 'number' ? `${result} of ${width * height} pixels differ` : result) +
        ` (see ${out}/${name}_page.rgb)`);
    return false;
}

// Collects what reaches the console as an error.
export function watchConsole(page, errors) {
    page.on('console', (message) => {
        if (message.type() === 'error') {
            errors.push(message.text());
        }
    });
    page.on('pageerror', (error) => errors.push(String(error)));
}
