// What the page says over the picture, and a replay steered on the page as in the window, in
// Debian's Chromium with real key presses: the recording mark and the page's messages drawn on
// the display's canvas over the game's, the game's own pixels untouched under them; a library
// replay paused (its line of where it stands over the picture), sped up x8, sought to frame 300
// (its picture there the headless frame 300), stepped to 301, sought back to 120 (from a saved
// point), then as fast as it goes to its end, its checksums checked, where it says so; the
// keys reaching the game straight after Watch; between the pause and x8, sought to frame 200
// while it plays and gone on from there with Space at x1 at once (paused and stepped at a later
// frame, the headless picture of that frame). Then on a phone held sideways with taps alone:
// the replay's steering in place of the flight's touch controls, paused, x8, a frame typed and
// gone to (the headless frame 300), a step (301), and Esc.
//
// Usage: node display_test.mjs SITE_DIR OUT_DIR
//   OUT_DIR holds the headless screenshots as raw RGB: question, and steer_f120, steer_f200 to
//   steer_f240, steer_f300, steer_f301 (mission 1's replay at those flight frames). CHROMIUM
//   names the browser.
import path from 'node:path';
import {
    awaitPicture, countDiffering, fail, failed, gamePicture, launch, references, say, serve, until,
    watchConsole,
} from './harness.mjs';

const [siteArg, outArg] = process.argv.slice(2);
if (!siteArg || !outArg) {
    console.error('usage: node display_test.mjs SITE_DIR OUT_DIR');
    process.exit(2);
}
const site = path.resolve(siteArg);
const out = path.resolve(outArg);
const { server, port } = await serve(site);
const errors = [];
const context = await launch(out, 'display', { viewport: { width: 1024, height: 768 } });

// Pixels of the display's canvas of colour [r, g, b] (drawn opaque enough to read), in the
// part `where` ('left' or 'right' half of its top quarter, or 'all').
const displayPixels = (page, colour, where) => page.evaluate(([c, w]) => {
    const d = HoverlanceDisplay.shown();
    let count = 0;
    for (let y = 0; y < (w === 'all' ? d.height : d.height / 4); y++) {
        const from = w === 'right' ? Math.floor(d.width / 2) : 0;
        const to = w === 'left' ? Math.floor(d.width / 2) : d.width;
        for (let x = from; x < to; x++) {
            const i = 4 * (y * d.width + x);
            if (d.rgba[i] === c[0] && d.rgba[i + 1] === c[1] && d.rgba[i + 2] === c[2] &&
                d.rgba[i + 3] > 200) {
                count++;
            }
        }
    }
    return count;
}, [colour, where]);
const shown = (page) => page.evaluate(() => {
    const d = HoverlanceDisplay.shown();
    return { message: d.message, status: d.status, recording: d.recording };
});
const white = [255, 255, 255];
const green = [160, 255, 160]; // a replay's line
const red = [224, 32, 32]; // the recording mark

try {
    const page = context.pages()[0] || await context.newPage();
    watchConsole(page, errors);
    const key = (k) => page.keyboard.press(k);
    const type = async (keys) => {
        for (const k of keys) {
            await key(k);
        }
    };
    await page.goto(`http://127.0.0.1:${port}/?clock=12:00:00`);
    if (!await until(page, () => Hoverlance.frames() > 0, 20000) ||
        !await awaitPicture(page, out, 'question', 640, 200, 5000)) {
        throw new Error('the page did not ask its first question');
    }

    // Recording: the mark in the corner and the message, over the picture only.
    await page.click('#record');
    if (await until(page, () => HoverlanceDisplay.shown().recording, 10000) &&
        await displayPixels(page, red, 'right') > 20 &&
        /^recording/.test((await shown(page)).message) &&
        await displayPixels(page, white, 'left') > 100 &&
        await awaitPicture(page, out, 'question', 640, 200, 5000)) {
        say('PASS: recording shows its mark and its message over the picture, the game\'s ' +
            'pixels under them as the headless run\'s');
    } else {
        fail('recording showed no mark and message over the picture: ' +
            JSON.stringify(await shown(page)));
    }
    await page.click('#record'); // Stop: the game ends and the replay is downloaded
    await until(page, () => Hoverlance.ended() && !HoverlanceDisplay.shown().recording, 10000);

    // A replay steered with the keys, straight after Watch pressed while a program runs (not
    // over an ended one, whose start takes the keyboard anyway): the button gave the keyboard
    // back to the picture, so Space pauses the replay rather than pressing Watch again.
    await key('KeyA'); // another program
    if (!await until(page, () => !Hoverlance.ended(), 10000)) {
        throw new Error('a key did not start the program again');
    }
    await page.selectOption('#library', 'mission1_renegade');
    await page.click('#watch');
    if (!await until(page, () => Hoverlance.replaying(), 20000)) {
        throw new Error('Watch did not start the library replay');
    }
    if (!await page.evaluate(() => document.activeElement.id === 'screen')) {
        fail('after Watch the focus stays on ' + await page.evaluate(() => document.activeElement.id));
    }
    await key('Space');
    if (await until(page, () => / paused$/.test(HoverlanceDisplay.shown().status), 10000) &&
        await displayPixels(page, green, 'right') > 50) {
        say(`PASS: Space pauses the replay, its line over the picture: "${(await shown(page)).status}"`);
    } else {
        fail('Space showed no paused line over the replay: ' + JSON.stringify(await shown(page)));
    }
    // On again, and sought while it plays at x1, it pauses there; Space goes on at x1 straight
    // away, the time spent seeking as fast as it goes not owed to the recorded pace. A pause and
    // a step then stop it at a later frame's key step, whose picture is the headless run's.
    await type(['Space', 'Digit2', 'Digit0', 'Digit0', 'Enter']);
    if (await awaitPicture(page, out, 'steer_f200', 320, 200, 120000) &&
        await until(page, () => /^frame 200 .* paused$/.test(HoverlanceDisplay.shown().status),
            5000)) {
        const f200 = references(out, 'steer_f200')[0];
        await key('Space');
        const deadline = Date.now() + 5000;
        let moved = false;
        while (!moved && Date.now() < deadline) {
            moved = countDiffering((await gamePicture(page)).rgb, f200) > 0;
        }
        // Paused wherever it stood, then stepped on to the next key step.
        const pausedAt = async () => {
            const m = /^frame (\d+) .* paused$/.exec((await shown(page)).status);
            return m ? Number(m[1]) : -1;
        };
        await key('Space');
        await until(page, () => / paused$/.test(HoverlanceDisplay.shown().status), 5000);
        const paused = await pausedAt();
        await key('ArrowRight');
        await until(page, (at) => {
            const m = /^frame (\d+) .* paused$/.exec(HoverlanceDisplay.shown().status);
            return m && Number(m[1]) > at;
        }, 5000, paused);
        const stopped = await pausedAt();
        if (!moved || !(stopped > 200 && stopped <= 240)) {
            fail(`after a seek to frame 200 Space did not go on (${moved ? 'went on' :
                'frame 200 still shown 5 s on'}, stopped at ${JSON.stringify(await shown(page))})`);
        } else if (await awaitPicture(page, out, `steer_f${stopped}`, 320, 200, 10000)) {
            say(`PASS: sought to frame 200 while it plays, Space goes on at once: paused and ` +
                `stepped at frame ${stopped}, the headless frame ${stopped}`);
        }
    }
    await type(['Space', 'Equal', 'Equal', 'Equal']);
    if (!await until(page, () => / x8$/.test(HoverlanceDisplay.shown().status), 5000)) {
        fail('three + did not make the replay x8: ' + JSON.stringify(await shown(page)));
    }
    await type(['Digit3', 'Digit0', 'Digit0', 'Enter']);
    if (await awaitPicture(page, out, 'steer_f300', 320, 200, 120000) &&
        await until(page, () => /^frame 300 .* paused$/.test(HoverlanceDisplay.shown().status),
            5000)) {
        say('PASS: paused, x8 and sought to frame 300, the replay shows the headless frame 300');
    }
    await key('ArrowRight');
    if (await awaitPicture(page, out, 'steer_f301', 320, 200, 20000)) {
        say('PASS: a step goes on to the headless frame 301');
    }
    await type(['Digit1', 'Digit2', 'Digit0', 'Enter']);
    if (await awaitPicture(page, out, 'steer_f120', 320, 200, 60000)) {
        say('PASS: sought back to frame 120, from a saved point: the headless frame 120');
    }
    await type(['Equal', 'Equal', 'Space']); // as fast as it goes, on
    if (await until(page, () => Hoverlance.ended(), 150000) &&
        (await page.evaluate(() => Hoverlance.message())).includes('the replay has ended') &&
        (await shown(page)).message === 'the replay has ended') {
        say('PASS: as fast as it goes to its end, every checksum as recorded, where the page ' +
            'says over the picture that the replay has ended');
    } else {
        fail('the steered replay did not play to its end: ' +
            await page.evaluate(() => Hoverlance.message()));
    }

    // A message of the page's over the picture: the view switched; the game's pixels unchanged.
    await key('KeyA'); // another program
    await until(page, () => !Hoverlance.ended(), 10000);
    await awaitPicture(page, out, 'question', 640, 200, 10000);
    await key('Control+F8');
    if (await until(page, () => HoverlanceDisplay.shown().message === 'sharp view', 5000) &&
        await displayPixels(page, white, 'left') > 100 &&
        await awaitPicture(page, out, 'question', 640, 200, 5000)) {
        say('PASS: Ctrl+F8\'s message stands over the picture, the game\'s pixels under it as ' +
            'the headless run\'s');
    } else {
        fail('Ctrl+F8 showed no message over the picture: ' + JSON.stringify(await shown(page)));
    }
    if (await until(page, () => HoverlanceDisplay.shown().message === '', 5000)) {
        say('PASS: and it goes after about two seconds');
    } else {
        fail('the message did not go');
    }
    await key('Control+F8');
} catch (e) {
    fail(String(e && e.stack ? e.stack : e));
} finally {
    await context.close();
}

// A phone held sideways: the watched replay steered with the touch controls alone.
const phone = await launch(out, 'display_phone', {
    viewport: { width: 844, height: 390 }, hasTouch: true, isMobile: true,
});
try {
    const page = phone.pages()[0] || await phone.newPage();
    watchConsole(page, errors);
    const tap = (selector) => page.tap(selector);
    await page.goto(`http://127.0.0.1:${port}/?clock=12:00:00`);
    if (!await until(page, () => Hoverlance.frames() > 0 && Hoverlance.touchShown(), 20000)) {
        throw new Error('the phone showed no picture and touch controls');
    }
    const steerShown = () => page.evaluate(() => {
        const seen = (b) => b.getBoundingClientRect().width > 0;
        const all = [...document.querySelectorAll('#touch-left button, #touch-right button')];
        return {
            steer: all.filter((b) => b.closest('.steer') && seen(b)).length,
            flight: all.filter((b) => !b.closest('.steer, .stays') && seen(b)).length,
        };
    });
    const before = await steerShown();
    await page.selectOption('#library', 'mission1_renegade');
    await tap('#watch');
    if (!await until(page, () => Hoverlance.replaying(), 20000)) {
        throw new Error('Watch did not start the library replay on the phone');
    }
    const during = await steerShown();
    if (before.steer === 0 && before.flight > 0 && during.steer === 5 && during.flight === 0) {
        say('PASS: a watched replay\'s steering stands in place of the flight\'s touch controls');
    } else {
        fail(`the touch controls before and during the replay: ${JSON.stringify(before)}, ` +
            JSON.stringify(during));
    }
    await tap('.steer button[data-steer="Space"]');
    if (!await until(page, () => / paused$/.test(HoverlanceDisplay.shown().status), 10000)) {
        fail('the pause button did not pause: ' + JSON.stringify(await shown(page)));
    }
    await tap('.steer button[data-steer="Space"]');
    for (let i = 0; i < 3; i++) {
        await tap('.steer button[data-steer="Equal"]');
    }
    if (!await until(page, () => / x8$/.test(HoverlanceDisplay.shown().status), 5000)) {
        fail('three taps of FASTER did not make the replay x8: ' + JSON.stringify(await shown(page)));
    }
    await tap('#seek-frame');
    await page.fill('#seek-frame', '300');
    await tap('#seek-go');
    if (await awaitPicture(page, out, 'steer_f300', 320, 200, 120000) &&
        await until(page, () => /^frame 300 .* paused$/.test(HoverlanceDisplay.shown().status),
            5000)) {
        say('PASS: on a phone, paused, x8 and sought to frame 300 with taps: the headless frame 300');
    }
    await tap('.steer button[data-steer="Period"]');
    if (await awaitPicture(page, out, 'steer_f301', 320, 200, 20000)) {
        say('PASS: STEP goes on to the headless frame 301');
    }
    await tap('.steer button[data-steer="Minus"]');
    if (!await until(page, () => / paused$/.test(HoverlanceDisplay.shown().status) &&
        HoverlanceDisplay.shown().status.startsWith('frame 301'), 5000)) {
        fail('SLOWER changed more than the speed: ' + JSON.stringify(await shown(page)));
    }
    await tap('.stays button[data-code="Escape"]');
    if (await until(page, () => !Hoverlance.replaying(), 10000) &&
        (await steerShown()).steer === 0) {
        say('PASS: Esc stops the replay, and the flight\'s touch controls come back');
    } else {
        fail('Esc did not stop the replay on the phone: ' + JSON.stringify(await steerShown()));
    }
} catch (e) {
    fail(String(e && e.stack ? e.stack : e));
} finally {
    await phone.close();
    server.close();
}
if (errors.length > 0) {
    fail('the console had errors:\n  ' + errors.join('\n  '));
}
process.exit(failed() ? 1 : 0);
