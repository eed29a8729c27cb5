// What the page's browser tests share: the page's own static server on the loopback address,
// waiting on what the page shows (with a deadline, never a fixed sleep), and the canvas's pixels
// against the headless screenshots.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';

export const say = (text) => console.log('app_test: ' + text);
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

// The canvas's game pixels against the screenshots `expected`: the fewest pixels that differ
// from one of them, or why they cannot be compared. Kept in `out` as NAME_page.rgb.
async function differing(page, out, name, expected, width, height) {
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
        for (let i = 0; i < rgb.length; i += 3) {
            if (rgb[i] !== reference[i] || rgb[i + 1] !== reference[i + 1] ||
                rgb[i + 2] !== reference[i + 2]) {
                count++;
            }
        }
        fewest = Math.min(fewest, count);
    }
    return fewest;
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
