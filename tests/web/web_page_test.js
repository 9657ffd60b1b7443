// The web page in headless chromium, against pixmonger-headless: the same key scripts
// must leave the same logical screen (the flashing cursor's own pixels aside) and the
// same editor state; a saved picture survives a reload and loads with L; the file
// panel downloads an ANSI file equal to the driver's.
//   node web_page_test.js --page FOLDER --headless BINARY --built ON|OFF
// Exits 77 (skipped) when the page was not built because emscripten is missing.
'use strict';

const assert = require('assert/strict');
const childProcess = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { serve, launch } = require('./browser.js');

const WIDTH = 640, HEIGHT = 350;
const START = '12:00:00';

function options() {
  const o = {};
  const argv = process.argv.slice(2);
  for (let i = 0; i + 1 < argv.length; i += 2) o[argv[i].replace(/^--/, '')] = argv[i + 1];
  for (const k of ['page', 'headless']) if (o[k]) o[k] = path.resolve(o[k]);
  return o;
}

// ---- the headless driver ----

function palette() {
  return [0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF];
}

// Pixels of 3 (RGB) or 4 (RGBA) bytes back to colour numbers (255: none of them).
function colourNumbers(bytes, start, n, step) {
  const colours = new Map(palette().map((rgb, i) => [rgb, i]));
  const out = new Uint8Array(n);
  for (let i = 0; i < n; i++) {
    const p = start + step * i;
    const rgb = bytes[p] << 16 | bytes[p + 1] << 8 | bytes[p + 2];
    out[i] = colours.has(rgb) ? colours.get(rgb) : 255;
  }
  return out;
}

// A P6 dump back to colour numbers: { width, height, pixels }.
function decodePpm(bytes) {
  const header = bytes.subarray(0, 20).toString('latin1');
  const m = /^P6\s+(\d+)\s+(\d+)\s+255\s/.exec(header);
  assert.ok(m, 'a PPM dump');
  const width = +m[1], height = +m[2];
  return { width, height, pixels: colourNumbers(bytes, m[0].length, width * height, 3) };
}

const runDirs = [];

// Runs the driver in a fresh folder holding files; its screen, state and folder.
function runHeadless(binary, keys, files) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'pixmonger-web-'));
  runDirs.push(dir);
  for (const [name, bytes] of Object.entries(files)) fs.writeFileSync(path.join(dir, name), bytes);
  const script = path.join(dir, '..', path.basename(dir) + '.keys');
  fs.writeFileSync(script, keys);
  runDirs.push(script);
  const r = childProcess.spawnSync(binary, ['--keys', script, '--time', START,
    '--screen', 'screen.ppm', '--state', 'state.json', '--text', 'text.txt'],
  { cwd: dir, timeout: 120000 });
  assert.equal(r.status, 0, 'pixmonger-headless: ' + (r.error || r.stderr));
  const screen = decodePpm(fs.readFileSync(path.join(dir, 'screen.ppm'))).pixels;
  const state = JSON.parse(fs.readFileSync(path.join(dir, 'state.json'), 'utf8'));
  const text = fs.readFileSync(path.join(dir, 'text.txt'), 'utf8');
  for (const dump of ['screen.ppm', 'state.json', 'text.txt']) fs.rmSync(path.join(dir, dump));
  return { dir, screen, state, text, file: (name) => fs.readFileSync(path.join(dir, name)) };
}

// ---- the page ----

// Waits until the editor runs on the page; a page that does not start fails the test
// with its errors instead of hanging it.
async function ready(page) {
  const late = new Promise((resolve) => setTimeout(resolve, 60000, 'late'));
  const started = page.evaluate('pixmonger.ready.then(() => true)');
  if ((await Promise.race([started, late])) === 'late')
    throw new Error('the page did not start within 60 s: ' + page.errors.join('; '));
}

// Empties the page's folder, puts files in and starts the editor afresh.
async function restart(page, files) {
  await ready(page);
  await page.evaluate(`(async () => {
    for (const f of pixmonger.files()) await pixmonger.removeFile(f.name);
  })()`);
  for (const [name, bytes] of Object.entries(files)) await writeToPage(page, name, bytes);
  await page.reload();
  await ready(page);
}

// In the page: bytes as base64, the form in which they cross the protocol.
const BASE64 = `((bytes) => {
  let s = '';
  for (let i = 0; i < bytes.length; i += 8192)
    s += String.fromCharCode(...bytes.subarray(i, i + 8192));
  return btoa(s);
})`;

const bytesOf = (base64) => new Uint8Array(Buffer.from(base64, 'base64'));

function writeToPage(page, name, bytes) {
  return page.evaluate(`pixmonger.writeFile(${JSON.stringify(name)},
    Uint8Array.from(atob(${JSON.stringify(Buffer.from(bytes).toString('base64'))}),
                    (c) => c.charCodeAt(0)))`);
}

async function readFromPage(page, name) {
  const text = await page.evaluate(`${BASE64}(pixmonger.readFile(${JSON.stringify(name)}))`);
  return Buffer.from(text, 'base64');
}

// Plays keys and waits until the editor waits for the next; its screen, state and text
// page at that poll.
async function playOnPage(page, keys) {
  const shown = await page.evaluate(`(async () => {
    pixmonger.keys(${JSON.stringify(keys)});
    const { screen, state, text } = await pixmonger.idle();
    return { screen: ${BASE64}(screen), state, text };
  })()`);
  return { screen: bytesOf(shown.screen), state: shown.state, text: shown.text };
}

// What the canvas shows and the machine it shows, read in one turn of the page, while
// the editor sleeps (it presents its frame before every sleep): { canvas, screen,
// state }, the canvas as colour numbers with its width and height.
async function canvasAndMachine(page) {
  const shown = await page.evaluate(`(() => {
    const c = document.getElementById('screen');
    const rgba = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    return { width: c.width, height: c.height, rgba: ${BASE64}(rgba),
             screen: ${BASE64}(pixmonger.screen()), state: pixmonger.state() };
  })()`);
  const rgba = bytesOf(shown.rgba);
  return {
    canvas: { width: shown.width, height: shown.height,
      pixels: colourNumbers(rgba, 0, shown.width * shown.height, 4) },
    screen: bytesOf(shown.screen),
    state: shown.state,
  };
}

// ---- the comparison ----

// The cursor flashes on every idle pass: its own pixels are left out of the comparison.
function cursorPixel(state, x, y) {
  const reach = Math.max(state.cursorWidth, state.cursorHeight, 16);
  return Math.abs(x - state.cursorX) <= reach && Math.abs(y - state.cursorY) <= reach;
}

function compareScreens(name, web, headless, allowed) {
  const wrong = [];
  for (let y = 0; y < HEIGHT; y++) {
    for (let x = 0; x < WIDTH; x++) {
      const i = y * WIDTH + x;
      if (web.screen[i] !== headless.screen[i] && !allowed(x, y)) wrong.push([x, y]);
    }
  }
  const first = wrong.slice(0, 8).map(([x, y]) =>
    `(${x},${y}) page ${web.screen[y * WIDTH + x]} driver ${headless.screen[y * WIDTH + x]}`);
  assert.equal(wrong.length, 0, `${name}: pixels differ: ${first.join(', ')}`);
}

// Every field of the state as the driver dumps it; the clock text aside, since the
// page's clock runs in real time from ?time= on.
function compareStates(name, web, headless) {
  const strip = (s) => Object.fromEntries(Object.entries(s).filter(([k]) => k !== 'clockText'));
  assert.deepEqual(strip(web.state), strip(headless.state), name + ': state');
  assert.deepEqual(Object.keys(web.state), Object.keys(headless.state), name + ': fields');
}

// A screen as a PPM, to look at when a comparison fails.
function writePpm(file, screen) {
  const rgb = palette();
  const out = Buffer.alloc(WIDTH * HEIGHT * 3);
  screen.forEach((c, i) => {
    const v = rgb[c & 15];
    out[3 * i] = v >> 16;
    out[3 * i + 1] = v >> 8 & 255;
    out[3 * i + 2] = v & 255;
  });
  fs.writeFileSync(file, Buffer.concat([Buffer.from(`P6\n${WIDTH} ${HEIGHT}\n255\n`), out]));
}

// The canvas shows the display's part of the logical screen: 320 x 200 in the
// graphics window mode, the whole 640 x 350 screen otherwise, from the display start.
function compareCanvas(name, { canvas, screen, state }) {
  const [width, height] = state.videoMode === 13 ? [320, 200] : [640, 350];
  assert.deepEqual([canvas.width, canvas.height], [width, height], name + ': canvas size');
  const wrong = [];
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      const sx = x + state.displayStartX, sy = y + state.displayStartY;
      const inside = sx >= 0 && sx < WIDTH && sy >= 0 && sy < HEIGHT;
      const expected = inside ? screen[sy * WIDTH + sx] : 0;
      if (canvas.pixels[y * width + x] !== expected) wrong.push([x, y, expected]);
    }
  }
  const first = wrong.slice(0, 8).map(([x, y, e]) =>
    `(${x},${y}) canvas ${canvas.pixels[y * width + x]} screen ${e}`);
  assert.equal(wrong.length, 0, `${name}: the canvas differs: ${first.join(', ')}`);
}

function compareRuns(name, web, headless) {
  assert.equal(web.text, headless.text, name + ': the shown text page');
  if (process.env.PIXMONGER_WEB_DUMP) {
    const stem = path.join(process.env.PIXMONGER_WEB_DUMP, name.replace(/\W+/g, '_'));
    writePpm(stem + '.web.ppm', web.screen);
    writePpm(stem + '.driver.ppm', headless.screen);
  }
  compareStates(name, web, headless);
  compareScreens(name, web, headless, (x, y) => cursorPixel(headless.state, x, y));
}

// ---- the cases ----

// A black box inside the Selector's start box (0, 0)-(78, 150), and the cursor moved
// into it for the fills.
const BOX = 'r<Down*2><Enter>10<Enter>20<Enter>70<Enter>120<Enter>0<Enter>x40<Enter>y60<Enter>';
const RED = 'r<Down*3><Enter>60<Enter>60<Enter>70<Enter>70<Enter>4<Enter>';

const CASES = [
  { name: 'a shape', keys: BOX + 'r<Enter><Enter*7>' },
  { name: 'a fill', keys: BOX + 'f<Enter>5<Enter>p' },
  { name: 'text', keys: 't<Down*2><Enter>14<Enter>wPixmonger<Enter>on the web<Esc>' },
  { name: 'the zoom', keys: RED + 'z<Right*22><Down*22><Enter>+' },
  { name: 'the help', keys: BOX + 'Hs<PgDn>' },
  { name: 'the help and back', keys: BOX + 'Hs<PgDn><Esc>z<End><Esc><Esc>' },
  { name: 'a random background',
    keys: 'g<Down*4><Enter>40<Enter><Enter><Right*20><Down*20><Enter>' },
  { name: 'a Glyphate save', keys: BOX + 's<Enter><Down*3><Enter>OUT.ANS<Enter>',
    file: 'OUT.ANS' },
];

// The DOM key names of the page's keyboard and the key script's names for them.
const DOM_KEYS = {
  Up: ['ArrowUp', 38], Down: ['ArrowDown', 40], Left: ['ArrowLeft', 37],
  Right: ['ArrowRight', 39], Home: ['Home', 36], End: ['End', 35], PgUp: ['PageUp', 33],
  PgDn: ['PageDown', 34], Enter: ['Enter', 13], Esc: ['Escape', 27], Bksp: ['Backspace', 8],
  Ins: ['Insert', 45], F2: ['F2', 113], F3: ['F3', 114],
};

// Presses keys on the page's keyboard (a script's characters and <Name> tokens
// without counts), one at a time, each once the editor waits for it.
async function typeOnKeyboard(page, keys) {
  for (const token of keys.match(/<[^>]+>|./g)) {
    const name = token.length > 1 ? token.slice(1, -1) : '';
    const [key, code] = name ? DOM_KEYS[name]
      : [token, token.toUpperCase().charCodeAt(0)];
    const text = key === 'Enter' ? '\r' : name ? '' : token;   // what the key types
    await page.send('Input.dispatchKeyEvent',
        { type: 'keyDown', key, windowsVirtualKeyCode: code, text });
    await page.send('Input.dispatchKeyEvent', { type: 'keyUp', key, windowsVirtualKeyCode: code });
    await page.evaluate('pixmonger.idle().then(() => true)');
  }
  return playOnPage(page, '');
}

async function downloadFromPanel(browser, page, name, folder) {
  await browser.send('Browser.setDownloadBehavior',
      { behavior: 'allow', downloadPath: folder, eventsEnabled: true });
  const done = browser.waitFor('Browser.downloadProgress',
      (p) => p.state === 'completed' || p.state === 'canceled');
  await page.evaluate(`document.querySelector(
      'li[data-name=${JSON.stringify(name)}] button[title^="Download"]').click()`);
  const progress = await done;
  assert.equal(progress.state, 'completed', 'the download of ' + name);
  return fs.readFileSync(path.join(folder, name));
}

async function main() {
  const o = options();
  if (o.built !== 'ON') {
    console.log('SKIPPED: emscripten (emcmake) is not installed, so the web page was not ' +
        'built; ./dev installs it');
    return 77;
  }
  assert.ok(fs.existsSync(path.join(o.page, 'pixmonger.wasm')),
      'the web page is built in ' + o.page);

  // The configuration file the editor writes at Y to its question, for every start.
  const first = runHeadless(o.headless, 'y<Esc>', {});
  const config = fs.readdirSync(first.dir).find((n) => n.toUpperCase() === 'PXM3.CFG');
  assert.ok(config, 'the driver wrote PXM3.CFG');
  const start = { [config]: first.file(config) };

  const server = await serve(o.page);
  const browser = await launch();
  const downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'pixmonger-downloads-'));
  runDirs.push(downloads);
  try {
    const page = await browser.open(server.url + '?time=' + START);
    for (const c of CASES) {
      const keys = '<Esc>' + c.keys;
      const headless = runHeadless(o.headless, keys, start);
      await restart(page, start);
      const web = await playOnPage(page, keys);
      compareRuns(c.name, web, headless);
      // The frames of the flashing cursor that follow, as the canvas shows them.
      if (web.state.videoMode !== 3) {
        for (const wait of [0, 40, 130]) {
          await new Promise((resolve) => setTimeout(resolve, wait));
          compareCanvas(c.name, await canvasAndMachine(page));
        }
      }
      if (c.file) {
        const expected = headless.file(c.file);
        assert.ok(expected.length > 0, c.file + ' written by the driver');
        assert.ok((await readFromPage(page, c.file)).equals(expected), c.file + ' in the folder');
        await page.evaluate('pixmonger.flush()');
        const got = await downloadFromPanel(browser, page, c.file, downloads);
        assert.ok(got.equals(expected), c.file + ' as downloaded equals the driver\'s');
      }
      console.log('ok: ' + c.name);
    }

    // The same keys from the keyboard of the page, as the window program reads them.
    const typed = '<Esc>r<Down*2><Enter>10<Enter>20<Enter>7<Bksp>70<Enter>120<Enter>' +
        '0<Enter><Right><Right><Home><PgDn><End><PgUp><Left><Up><F2><F3><F3><Ins><Right><Ins>';
    const headlessTyped = runHeadless(o.headless, typed, start);
    await restart(page, start);
    const expanded = typed.replace(/<(\w+)\*(\d+)>/g, (m, k, n) => `<${k}>`.repeat(+n));
    compareRuns('keys of the keyboard', await typeOnKeyboard(page, expanded), headlessTyped);
    console.log('ok: keys of the keyboard');

    // Keys typed into waits whose passes draw nothing, where the page sleeps with no
    // timer until a key comes: the help menu and its viewer.
    const still = '<Esc>Hs<PgDn><PgDn>';
    const headlessStill = runHeadless(o.headless, still, start);
    await restart(page, start);
    compareRuns('keys typed into the help', await typeOnKeyboard(page, still), headlessStill);
    console.log('ok: keys typed into waits that draw nothing');

    // A picture saved, the page reloaded: the file is still there and L loads it.
    const save = '<Esc>' + BOX + 'f<Enter>9<Enter>p' + 's<Enter><Enter>SAVED.PIC<Enter>';
    const saved = runHeadless(o.headless, save, start);
    await restart(page, start);
    await playOnPage(page, save);
    await page.evaluate('pixmonger.flush()');
    await page.reload();
    await ready(page);
    const names = (await page.evaluate('pixmonger.files()')).map((f) => f.name);
    assert.ok(names.includes('SAVED.PIC'), 'SAVED.PIC after the reload: ' + names.join(' '));
    const picture = await readFromPage(page, 'SAVED.PIC');
    assert.ok(picture.equals(saved.file('SAVED.PIC')), 'SAVED.PIC equals the driver\'s');
    // Files come in through the chooser and by drag and drop.
    const outside = fs.mkdtempSync(path.join(os.tmpdir(), 'pixmonger-upload-'));
    runDirs.push(outside);
    for (const name of ['CHOSEN.PIC', 'DROPPED.PIC'])
      fs.writeFileSync(path.join(outside, name), picture);
    const doc = await page.send('DOM.getDocument', {});
    const input = await page.send('DOM.querySelector',
        { nodeId: doc.root.nodeId, selector: '#file-chooser' });
    await page.send('DOM.setFileInputFiles',
        { nodeId: input.nodeId, files: [path.join(outside, 'CHOSEN.PIC')] });
    const drag = { x: 200, y: 200, data: { items: [], files: [path.join(outside, 'DROPPED.PIC')],
      dragOperationsMask: 1 } };
    for (const type of ['dragEnter', 'dragOver', 'drop'])
      await page.send('Input.dispatchDragEvent', { type, ...drag });
    for (const name of ['CHOSEN.PIC', 'DROPPED.PIC']) {
      await page.evaluate(`(async () => {
        while (!pixmonger.files().some((f) => f.name === ${JSON.stringify(name)}))
          await new Promise((resolve) => setTimeout(resolve, 20));
        await pixmonger.flush();
      })()`);
      assert.ok((await readFromPage(page, name)).equals(picture), name + ' taken in whole');
    }
    console.log('ok: files taken in through the chooser and by drag and drop');

    // The panel deletes a file only once the question is answered with Yes.
    const button = (name, title) => `document.querySelector(
        'li[data-name=${JSON.stringify(name)}] button[title^=${JSON.stringify(title)}]').click()`;
    await page.evaluate(button('CHOSEN.PIC', 'Delete'));
    await page.evaluate(button('CHOSEN.PIC', 'Keep'));
    await page.evaluate(button('CHOSEN.PIC', 'Delete'));
    // The question outlasts a change of the folder that draws the list anew.
    await writeToPage(page, 'OTHER.TXT', Buffer.from('x'));
    assert.ok(await page.evaluate('pixmonger.files().some((f) => f.name === "CHOSEN.PIC")'),
        'kept while the question stands and after No');
    await page.evaluate(button('CHOSEN.PIC', 'Yes'));
    await page.evaluate('pixmonger.flush()');
    assert.ok(!await page.evaluate('pixmonger.files().some((f) => f.name === "CHOSEN.PIC")'),
        'deleted after Yes');
    console.log('ok: the panel deletes a file after asking');

    const load = '<Esc>lSAVED.PIC<Enter><Enter>';
    const web = await playOnPage(page, load);
    const headless = runHeadless(o.headless, load, { ...start, 'SAVED.PIC': picture });
    compareRuns('the picture loaded after a reload', web, headless);
    // The load put the saved page back: the filled box is there.
    assert.equal(web.screen[30 * WIDTH + 30], 9, 'the fill of the loaded picture');
    console.log('ok: a saved picture survives a reload and loads with L');

    // O has no shell to run: one line on the text screen, and any key goes back.
    await restart(page, start);
    const before = await playOnPage(page, '<Esc>' + BOX);
    const shell = await playOnPage(page, 'o');
    assert.equal(shell.state.videoMode, 3, 'O shows the text screen');
    assert.match(shell.text, /^Type 'EXIT' to retern *\nThare iz no shell in a web browzer\./);
    const back = await playOnPage(page, 'x');
    assert.equal(back.state.videoMode, before.state.videoMode, 'a key after O: graphics again');
    compareScreens('after O', back, before, (x, y) => cursorPixel(before.state, x, y));
    console.log('ok: O tells that there is no shell and comes back at a key');

    // Q ends on the exit screen and a page that offers to start again.
    const quit = await playOnPage(page, 'qy');
    assert.equal(quit.state.quitRequested, -1);
    assert.equal(await page.evaluate('pixmonger.ended()'), true, 'the editor has ended');
    assert.equal(await page.evaluate('document.getElementById("ended").hidden'), false,
        'the page offers to start again');
    // The button has the focus: Enter starts again.
    const restarted = page.browser.waitFor('Page.loadEventFired');
    await page.send('Input.dispatchKeyEvent',
        { type: 'keyDown', key: 'Enter', windowsVirtualKeyCode: 13, text: '\r' });
    await page.send('Input.dispatchKeyEvent',
        { type: 'keyUp', key: 'Enter', windowsVirtualKeyCode: 13 });
    await restarted;
    await ready(page);
    assert.equal(await page.evaluate('pixmonger.ended()'), false, 'started again');
    console.log('ok: Q ends on a page that starts the editor again');

    // A second tab does not write the folder back over the first one's files.
    await writeToPage(page, 'FIRST.TXT', Buffer.from('kept'));
    const other = await browser.open(server.url + '?time=' + START);
    await ready(other);
    assert.match(await other.evaluate('document.getElementById("status").textContent'),
        /Files are not kept: the folder is open in another tab/);
    await other.evaluate('(async () => { for (const f of pixmonger.files()) ' +
        'await pixmonger.removeFile(f.name); })()');
    await other.send('Page.close').catch(() => {});
    await page.reload();
    await ready(page);
    const kept = (await page.evaluate('pixmonger.files()')).map((f) => f.name);
    assert.ok(kept.includes('FIRST.TXT'),
        'the first tab\'s file after the second tab emptied its folder: ' + kept.join(' '));
    assert.ok((await readFromPage(page, 'FIRST.TXT')).equals(Buffer.from('kept')));
    console.log('ok: a second tab keeps no files and deletes none');

    assert.deepEqual(page.errors, [], 'errors in the page');
  } finally {
    await browser.close();
    await server.close();
  }
  for (const d of runDirs) fs.rmSync(d, { recursive: true, force: true });
  return 0;
}

main().then((status) => process.exit(status), (error) => {
  console.error(error && error.stack ? error.stack : error);
  console.error('run folders kept: ' + runDirs.join(' '));
  process.exit(1);
});
