#!/usr/bin/env node
// The page's cost at rest and in flight, measured from outside: Chromium's renderer process
// (the page's thread, its audio worklet, its compositor), read from /proc while the page sits
// in the menu, on the pad of mission 1 with the rotor turning, paused there (Alt+P), and while
// it plays a recorded
// flight of the library (mission 3, from a point in the air), in the classic view and then in
// the smooth one. 30 s each, three times each; the
// medians and each run, in per cent of one core; and how soon the first picture came after the
// page was asked for, on a first visit to the local server. A blank page's renderer is
// measured first in each run: the browser's own floor on this machine, which no page goes
// below.
//
// Usage: tools/measure_page_cpu.mjs [SITE_DIR] [SECONDS]  (default build-web/site, 30)
//   Needs tools/web --build-only first, and tests/web's playwright-core (npm ci in tests/web).
//   RUNS sets the runs (default 3); CHROMIUM names the browser (default /usr/bin/chromium);
//   THREADS=1 also prints the four busiest threads of the renderer in each run.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const { chromium } = await import(path.join(root, 'tests/web/node_modules/playwright-core/index.mjs'));
const { serve, until } = await import(path.join(root, 'tests/web/harness.mjs'));

const site = path.resolve(process.argv[2] || path.join(root, 'build-web/site'));
const seconds = Number(process.argv[3] || 30);
const runs = Number(process.env.RUNS || 3);
if (!fs.existsSync(path.join(site, 'index.html'))) {
    console.error(`measure_page_cpu: no page in ${site} (run tools/web --build-only)`);
    process.exit(2);
}

const ticksPerSecond = 100; // USER_HZ, which /proc/PID/stat counts in on Linux

// The renderer processes of the browser `browserPid`: its descendants started as renderers.
function renderers(browserPid) {
    const children = new Map();
    for (const entry of fs.readdirSync('/proc')) {
        if (!/^\d+$/.test(entry)) {
            continue;
        }
        try {
            const stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
            const parent = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
            if (!children.has(parent)) {
                children.set(parent, []);
            }
            children.get(parent).push(Number(entry));
        } catch (e) {
            // The process ended meanwhile.
        }
    }
    const found = [];
    const walk = (pid) => {
        for (const child of children.get(pid) || []) {
            try {
                const cmdline = fs.readFileSync(`/proc/${child}/cmdline`, 'utf8');
                if (cmdline.includes('--type=renderer')) {
                    found.push(child);
                }
            } catch (e) {
                // Gone.
            }
            walk(child);
        }
    };
    walk(browserPid);
    return found;
}

// CPU ticks (user + system) of `pids` now, in all and by thread name (the page's thread is
// CrRendererMain; the sound's AudioWorklet and the audio device's threads; the compositor).
function ticks(pids) {
    const threads = new Map();
    let sum = 0;
    for (const pid of pids) {
        let tasks = [];
        try {
            tasks = fs.readdirSync(`/proc/${pid}/task`);
        } catch (e) {
            continue; // gone
        }
        for (const task of tasks) {
            try {
                const stat = fs.readFileSync(`/proc/${pid}/task/${task}/stat`, 'utf8');
                const name = stat.slice(stat.indexOf('(') + 1, stat.lastIndexOf(')'));
                const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
                const used = Number(fields[11]) + Number(fields[12]);
                sum += used;
                threads.set(name, (threads.get(name) || 0) + used);
            } catch (e) {
                // The thread ended meanwhile.
            }
        }
    }
    return { sum, threads };
}

async function measure(page, pids, game = true) {
    const before = ticks(pids);
    const pictures = async () => (game ? page.evaluate(() => Hoverlance.frames()) : 0);
    const frames = await pictures();
    const start = Date.now();
    await page.waitForTimeout(seconds * 1000);
    const elapsed = (Date.now() - start) / 1000;
    const after = ticks(pids);
    const used = (after.sum - before.sum) / ticksPerSecond;
    // The threads that used the most, each in per cent of a core (a thread that ended in the
    // phase is left out).
    const threads = [...after.threads]
        .map(([name, t]) => [name, (t - (before.threads.get(name) || 0)) / ticksPerSecond])
        .filter(([, t]) => t > 0)
        .sort((a, b) => b[1] - a[1])
        .slice(0, 4)
        .map(([name, t]) => `${name} ${(100 * t / elapsed).toFixed(2)}`);
    return { percent: 100 * used / elapsed, pictures: (await pictures()) - frames, threads };
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const { server, port, served } = await serve(site);
const results = { blank: [], menu: [], pad: [], pause: [], flight: [], smooth: [] };
const firstPicture = [];
let firstBytes = 0;
try {
    for (let run = 0; run < runs; run++) {
        const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'hoverlance-cpu-'));
        const context = await chromium.launchPersistentContext(profile, {
            executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
            headless: true,
            viewport: { width: 1280, height: 800 },
            args: [...(process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : []),
                '--autoplay-policy=no-user-gesture-required'],
        });
        const page = context.pages()[0] || await context.newPage();
        await page.setContent('<!doctype html><title>blank</title><p>blank</p>');
        await page.waitForTimeout(2000);
        results.blank.push(await measure(page, renderers(process.pid), false));
        const asked = Date.now();
        const bytesBefore = served.bytes;
        await page.goto(`http://127.0.0.1:${port}/?clock=12:00:00`);
        await until(page, () => Hoverlance.frames() > 0, 20000);
        firstPicture.push(Date.now() - asked);
        firstBytes = served.bytes - bytesBefore;
        // The browser is this process's child; its renderers are below it.
        const pids = renderers(process.pid);
        await page.keyboard.press('n');
        await page.keyboard.press('2');
        // The title's fly-over, then the menu.
        await until(page, (t) => Date.now() > t + 22000, 30000, Date.now());
        await page.keyboard.press('Space');
        // The title's last sound fades and the page lets the sound card go two seconds later.
        await page.waitForTimeout(5000);
        results.menu.push(await measure(page, pids));
        await page.keyboard.press('1');
        await page.waitForTimeout(3000);
        await page.keyboard.press('Backslash');
        for (const k of ['Equal', 'Equal', 'Equal']) {
            await page.keyboard.press(k);
        }
        await page.waitForTimeout(3000);
        results.pad.push(await measure(page, pids));
        await page.keyboard.press('Alt+KeyP');
        await page.waitForTimeout(3000);
        results.pause.push(await measure(page, pids));
        await page.keyboard.press('Alt+KeyP');
        // A recorded flight watched on the page: mission 3 won, from a point in the air.
        await page.selectOption('#library', 'mission3_ships');
        await page.click('#watch');
        if (await until(page, () => document.getElementById('ask').open, 3000)) {
            await page.click('#ask-yes');
        }
        await until(page, () => Hoverlance.replaying(), 10000);
        await until(page, (t) => Date.now() > t + 60000, 70000, Date.now());
        results.flight.push(await measure(page, pids));
        // The same flight in the smooth view (Ctrl+F8 twice): the world drawn again at the
        // browser's animation frames between the game's.
        await page.focus('#screen');
        await page.keyboard.press('Control+F8');
        await page.keyboard.press('Control+F8');
        await page.waitForTimeout(2000);
        results.smooth.push(await measure(page, pids));
        await context.close();
        fs.rmSync(profile, { recursive: true, force: true });
    }
} finally {
    server.close();
}
const load = fs.readFileSync('/proc/loadavg', 'utf8').split(' ').slice(0, 3).join(' ');
console.log(`measure_page_cpu: ${new Date().toISOString()}, ${os.cpus().length} cores, ` +
    `load ${load}; Chromium's renderer, ${seconds} s a phase, ${runs} runs`);
console.log(`  the first picture ${median(firstPicture)} ms after the page was asked for ` +
    `(median; ${firstPicture.join(', ')} ms), ${firstBytes} bytes fetched by then`);
for (const [phase, list] of Object.entries(results)) {
    const each = list.map((r) => `${r.percent.toFixed(2)} % (${r.pictures} pictures)`).join(', ');
    console.log(`  ${phase.padEnd(6)} median ${median(list.map((r) => r.percent)).toFixed(2)} % ` +
        `of a core: ${each}`);
    if (process.env.THREADS) {
        list.forEach((r) => console.log(`         ${r.threads.join(', ')}`));
    }
}
