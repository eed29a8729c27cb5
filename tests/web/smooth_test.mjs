// The smooth view on the page, in Debian's Chromium with real key presses: a library replay
// watched, Ctrl+F8 twice to the smooth view; in flight the canvas gets the world drawn again
// between the game's pictures, many times as often; paused, the page asks the browser for no
// animation frame at all.
//
// Usage: node smooth_test.mjs SITE_DIR OUT_DIR GAME LAST_PICTURE (as the other page tests).
import { fail, failed, launch, say, start, until, watchConsole } from './harness.mjs';

const { out, server, address } = await start();
const errors = [];
const context = await launch(out, 'smooth', { viewport: { width: 1024, height: 768 } });
const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const counts = (page) => page.evaluate(() => ({
    frames: Hoverlance.frames(), drawn: Hoverlance.sharpPresents(), asked: Hoverlance.framesAsked(),
}));

try {
    const page = context.pages()[0] || await context.newPage();
    watchConsole(page, errors);
    await page.goto(address);
    if (!await until(page, () => Hoverlance.frames() > 0, 20000)) {
        throw new Error('the page showed nothing');
    }
    await page.selectOption('#library', 'mission1_renegade');
    await page.click('#watch');
    if (!await until(page, () => Hoverlance.replaying(), 20000)) {
        throw new Error('Watch did not start the library replay');
    }
    await page.focus('#screen');
    await page.keyboard.press('Control+F8');
    await page.keyboard.press('Control+F8');
    if (!await until(page, () => document.getElementById('smooth-button')
        .getAttribute('aria-pressed') === 'true', 5000)) {
        fail('Ctrl+F8 twice did not bring the smooth view');
    }
    // Eight times as fast into the flight, then at the recorded pace.
    for (const k of ['Equal', 'Equal', 'Equal']) {
        await page.keyboard.press(k);
    }
    if (!await until(page, () => {
        const m = /^frame (\d+) /.exec(HoverlanceDisplay.shown().status);
        return m !== null && Number(m[1]) >= 150;
    }, 120000)) {
        throw new Error('the replay did not reach flight frame 150');
    }
    for (const k of ['Minus', 'Minus', 'Minus']) {
        await page.keyboard.press(k);
    }
    await pause(1000);
    const before = await counts(page);
    await pause(3000);
    const after = await counts(page);
    const frames = after.frames - before.frames;
    const drawn = after.drawn - before.drawn;
    if (frames > 5 && drawn >= 3 * frames) {
        say(`PASS: in flight the smooth view drew ${drawn} pictures for the game's ${frames} in 3 s`);
    } else {
        fail(`in flight the smooth view drew ${drawn} pictures for the game's ${frames} in 3 s ` +
            `(${JSON.stringify(await page.evaluate(() => HoverlanceDisplay.shown().status))})`);
    }
    // Paused: nothing moves, and the page asks for no animation frame.
    await page.focus('#screen');
    await page.keyboard.press('Space');
    await until(page, () => / paused$/.test(HoverlanceDisplay.shown().status), 5000);
    await pause(1000);
    const resting = await counts(page);
    await pause(3000);
    const rested = await counts(page);
    if (rested.asked === resting.asked && rested.drawn === resting.drawn) {
        say('PASS: paused, the smooth view asks for no animation frame and draws nothing');
    } else {
        fail(`paused, the smooth view asked for ${rested.asked - resting.asked} animation ` +
            `frames and drew ${rested.drawn - resting.drawn} pictures in 3 s`);
    }
} catch (e) {
    fail(e.message);
} finally {
    for (const e of errors) {
        fail('the page said: ' + e);
    }
    await context.close();
    server.close();
}
process.exit(failed() ? 1 : 0);
