// What the page says over the game's picture: a message for about two seconds (the page's own,
// and the game's host's: a state saved or loaded or why not, the screenshot, the view or the
// scaling switched, the volume), a watched replay's line of frame, time and speed, a mark while
// recording. Drawn on a canvas of its own over the game's, so the game's picture, its
// screenshots and the pixels the tests compare never hold it; the letters are the PC's font as
// the window draws them, made by the game's program (src/frontends/web/page_display.cpp), one
// font pixel a game pixel.
'use strict';

const HoverlanceDisplay = (() => {
    const canvas = document.getElementById('display');
    const context = canvas.getContext('2d');
    const messageMs = 2000;
    const edge = 4; // game pixels between the picture's edge and what is said
    // Each layer: its text, and the image made of it (an offscreen canvas), made again when the
    // text changes.
    const message = { text: '', style: 0, image: null, made: '' };
    const line = { text: '', style: 1, image: null, made: '' };
    let messageTimer = 0;
    let recording = false;

    function ready() {
        return typeof Module !== 'undefined' && typeof Module._hl_text_image === 'function' &&
            typeof Module._malloc === 'function';
    }

    function imageOf(layer) {
        if (layer.text === '' || !ready()) {
            return null;
        }
        if (layer.made === layer.text && layer.image !== null) {
            return layer.image;
        }
        const size = layer.text.length * 3 + 1;
        const p = Module._malloc(size);
        stringToUTF8(layer.text, p, size);
        const rgba = Module._hl_text_image(p, layer.style);
        Module._free(p);
        const w = Module._hl_text_width();
        const h = Module._hl_text_height();
        const image = document.createElement('canvas');
        image.width = w;
        image.height = h;
        const data = new ImageData(new Uint8ClampedArray(HEAPU8.subarray(rgba, rgba + w * h * 4)),
            w, h);
        image.getContext('2d').putImageData(data, 0, 0);
        layer.image = image;
        layer.made = layer.text;
        return image;
    }

    // As large as the game's letters, but never wider than `mostAcross` nor taller than
    // `mostDown`, and at least a device pixel a font pixel (the window's rule).
    function scaleFor(image, unitX, unitY, mostAcross, mostDown) {
        let across = unitX;
        if (image.width * across > mostAcross) {
            across = mostAcross / image.width;
        }
        let down = across * unitY / unitX;
        if (image.height * down > mostDown) {
            down = mostDown / image.height;
            across = down * unitX / unitY;
        }
        return [Math.max(1, across), Math.max(1, down)];
    }

    function draw() {
        const box = canvas.getBoundingClientRect();
        const dpr = window.devicePixelRatio || 1;
        const w = Math.max(1, Math.round(box.width * dpr));
        const h = Math.max(1, Math.round(box.height * dpr));
        if (canvas.width !== w || canvas.height !== h) {
            canvas.width = w;
            canvas.height = h;
        }
        context.clearRect(0, 0, w, h);
        context.imageSmoothingEnabled = false;
        const unitX = w / 320;
        const unitY = h / 200;
        const insetX = Math.floor(edge * unitX);
        const insetY = Math.floor(edge * unitY);
        const status = imageOf(line);
        if (status !== null) {
            const [across, down] = scaleFor(status, unitX, unitY, w / 2, h / 4);
            const sw = Math.max(1, Math.round(status.width * across));
            const sh = Math.max(1, Math.round(status.height * down));
            context.drawImage(status, w - sw - insetX, insetY, sw, sh);
        }
        const said = imageOf(message);
        if (said !== null) {
            const [across, down] = scaleFor(said, unitX, unitY, w - 2 * insetX, h / 4);
            context.drawImage(said, insetX, insetY, Math.max(1, Math.round(said.width * across)),
                Math.max(1, Math.round(said.height * down)));
        }
        if (recording) {
            // A red square in the corner, the size of a letter.
            const size = Math.max(3, Math.floor(6 * unitY));
            context.fillStyle = 'rgb(224, 32, 32)';
            context.fillRect(w - insetX - size, insetY, size, size);
        }
    }

    // `text` over the picture for about two seconds, or with `untilNext` until the next
    // message; '' takes the message away.
    function tell(text, untilNext = false) {
        message.text = text;
        clearTimeout(messageTimer);
        if (text !== '' && !untilNext) {
            messageTimer = setTimeout(() => {
                message.text = '';
                draw();
            }, messageMs);
        }
        draw();
    }

    function status(text) {
        if (line.text !== text) {
            line.text = text;
            draw();
        }
    }

    function setRecording(on) {
        recording = on;
        draw();
    }

    window.addEventListener('resize', () => draw());
    document.addEventListener('fullscreenchange', () => setTimeout(draw, 50));

    return {
        tell, status, setRecording, draw,
        // For the page's test: what stands over the picture, and the display's own pixels.
        shown: () => ({
            message: message.text, status: line.text, recording,
            width: canvas.width, height: canvas.height,
            rgba: Array.from(context.getImageData(0, 0, canvas.width, canvas.height).data),
        }),
    };
})();
