// The page around the editor: the canvas in its 4:3 box, the keyboard, the working
// folder kept in IndexedDB with its file panel, the page shown when the editor ends,
// and the testing hook window.pixmonger. Loaded before pixmonger.js, which takes its
// settings from Module.
'use strict';

var Module = (function () {
  const FOLDER = '/pxm';
  const SCREEN_BYTES = 640 * 350;

  const canvas = document.getElementById('screen');
  // A desynchronized canvas hands its frames to the compositor without a frame of the
  // whole page, which halves what each frame of the flashing cursor costs.
  const context = canvas.getContext('2d', { alpha: false, desynchronized: true });
  const box = document.getElementById('box');
  const statusLine = document.getElementById('status');
  let image = null;
  let running = false;
  let hasEnded = false;
  let idleWaiters = [];
  let markReady;
  const ready = new Promise((resolve) => { markReady = resolve; });

  // ---- the clock of ?time=HH:MM:SS ----

  function parseTime(text) {
    const m = /^(\d\d):(\d\d):(\d\d)$/.exec(text);
    if (!m || +m[1] > 23 || +m[2] > 59 || +m[3] > 59) return -1;
    return ((+m[1] * 60 + +m[2]) * 60 + +m[3]) * 1000;
  }

  function startTimeMs() {
    const asked = new URLSearchParams(location.search).get('time');
    if (asked !== null) {
      const ms = parseTime(asked);
      if (ms >= 0) return ms;
      console.warn('pixmonger: ?time=' + asked + ' is no time of day (HH:MM:SS)');
    }
    const now = new Date();
    return ((now.getHours() * 60 + now.getMinutes()) * 60 + now.getSeconds()) * 1000 +
        now.getMilliseconds();
  }

  // ---- the picture ----

  // The 4:3 box in whole steps of 640 x 480 device pixels where one fits, else the
  // largest 4:3 area; the canvas holds the display's own pixels and the browser
  // scales them up without smoothing (down, smoothed, so that no line drops out).
  function layOut() {
    const area = box.getBoundingClientRect();
    const ratio = window.devicePixelRatio || 1;
    const width = area.width * ratio, height = area.height * ratio;
    const steps = Math.floor(Math.min(width / 640, height / 480));
    let w, h;
    if (steps >= 1) {
      w = 640 * steps;
      h = 480 * steps;
    } else {
      const scale = Math.min(width / 640, height / 480);
      w = Math.max(4, Math.floor(640 * scale / 4) * 4);
      h = w * 3 / 4;
    }
    canvas.style.width = w / ratio + 'px';
    canvas.style.height = h / ratio + 'px';
    canvas.classList.toggle('shrunk', steps < 1);
  }

  // The picture's lines [y0, y1) changed; a new size comes whole.
  function present(pixels, w, h, y0, y1) {
    if (canvas.width !== w || canvas.height !== h || !image) {
      canvas.width = w;
      canvas.height = h;
      image = context.createImageData(w, h);
      y0 = 0;
      y1 = h;
    }
    image.data.set(pixels.subarray(y0 * w * 4, y1 * w * 4), y0 * w * 4);
    context.putImageData(image, 0, 0, 0, y0, w, y1 - y0);
  }

  // ---- calls into the editor ----
  // The page calls the program's exports directly: they run at once even while the
  // editor sleeps, where ccall would wait for the sleep to end and answer a promise.

  function withString(text, call) {
    const p = Module.stringToNewUTF8(text);
    try {
      return call(p);
    } finally {
      Module._free(p);
    }
  }

  function wakeEditor() {
    if (Module.page.wake) Module.page.wake();
  }

  // ---- the keyboard, as the window program reads it ----

  const NAMED_KEYS = {
    ArrowUp: 'Up', ArrowDown: 'Down', ArrowLeft: 'Left', ArrowRight: 'Right',
    Home: 'Home', End: 'End', PageUp: 'PgUp', PageDown: 'PgDn',
    Insert: 'Ins', Delete: 'Del', Enter: 'Enter', Escape: 'Esc',
    Backspace: 'Bksp', Tab: 'Tab',
    F1: 'F1', F2: 'F2', F3: 'F3', F4: 'F4', F5: 'F5',
    F6: 'F6', F7: 'F7', F8: 'F8', F9: 'F9', F10: 'F10',
  };

  function onKeyDown(event) {
    // Before the start and after the end the keys are the page's (Enter on the
    // button that starts again).
    if (!running || event.target instanceof HTMLInputElement) return;
    if (event.altKey && event.key === 'Enter') {
      event.preventDefault();
      toggleFullScreen();
      return;
    }
    // Ctrl, left Alt and the system key stay the browser's, as in the window; AltGr
    // (which some systems report as Ctrl+Alt) types its characters.
    const altGraph = event.getModifierState && event.getModifierState('AltGraph');
    if (!altGraph && (event.ctrlKey || event.metaKey || event.altKey)) return;
    const name = NAMED_KEYS[event.key] || '';
    const chars = [...event.key];
    if (!name && chars.length !== 1) return;
    // The editor's keys are its own while the page has the focus: no scrolling,
    // no help page, no search, no reload on them.
    event.preventDefault();
    withString(name, (p) => Module._web_key(p, name ? 0 : chars[0].codePointAt(0)));
    wakeEditor();
  }

  // ---- the working folder ----

  let dirty = false, syncing = false, flushWaiters = [];
  // The folder is written back only by the tab that owns it and only once it was read:
  // a write-back makes the stored folder what this tab holds, so a tab that missed
  // the stored files (another tab made them, or reading failed) would delete them.
  let owner = false, loaded = false;
  let notice = '';   // why not, on the status line

  function inFolder(path) { return typeof path === 'string' && path.startsWith(FOLDER + '/'); }

  function changed() {
    if (dirty) return;
    dirty = true;
    setTimeout(sync, 50);
  }

  // Writes the folder's changes to IndexedDB, one write at a time.
  function sync() {
    if (syncing) return;
    if (!owner || !loaded) dirty = false;
    if (!dirty) {
      const waiters = flushWaiters;
      flushWaiters = [];
      waiters.forEach((w) => w());
      return;
    }
    dirty = false;
    syncing = true;
    Module.FS.syncfs(false, (error) => {
      syncing = false;
      if (error) console.error('pixmonger: the folder could not be stored', error);
      showFiles();
      sync();
    });
  }

  // A promise that resolves once every change of the folder is stored.
  function flush() {
    return new Promise((resolve) => {
      flushWaiters.push(resolve);
      if (!syncing) sync();
    });
  }

  function watch(name, pathsOf) {
    const FS = Module.FS, original = FS[name];
    FS[name] = function (...args) {
      const result = original.apply(this, args);
      if (pathsOf(...args).some(inFolder)) changed();
      return result;
    };
  }

  function mountFolder() {
    const FS = Module.FS;
    FS.mkdir(FOLDER);
    FS.mount(Module.IDBFS, {}, FOLDER);
    // Every file closed, removed or renamed in the folder is stored soon after.
    watch('close', (stream) => [stream.path]);
    watch('unlink', (path) => [path]);
    watch('rename', (from, to) => [from, to]);
    watch('rmdir', (path) => [path]);
    Module.addRunDependency('folder');
    takeFolder().then((mine) => {
      owner = mine;
      FS.syncfs(true, (error) => {
        loaded = !error;
        if (error) console.error('pixmonger: the stored folder could not be read', error);
        if (!owner) keepsNoFiles('the folder is open in another tab of this browser');
        else if (!loaded) keepsNoFiles('the browser\'s storage could not be read');
        Module.removeRunDependency('folder');
      });
    });
  }

  // One tab at a time owns the folder (where the browser has locks, on https and
  // localhost). A page gives it up as it goes away, and the next page of a tab that
  // reloads waits for it a moment.
  function takeFolder() {
    if (!navigator.locks) return Promise.resolve(true);
    return new Promise((resolve) => {
      const giveUp = new AbortController();
      const timer = setTimeout(() => giveUp.abort(), 1500);
      navigator.locks.request('pixmonger-folder', { signal: giveUp.signal }, () => {
        clearTimeout(timer);
        resolve(true);
        return new Promise((release) => window.addEventListener('pagehide', release));
      }).catch(() => resolve(false));
    });
  }

  function keepsNoFiles(why) {
    notice = 'Files are not kept: ' + why;
    statusLine.textContent = notice;
  }

  function baseName(name) {
    const parts = String(name).split(/[\\/]/);
    return parts[parts.length - 1];
  }

  function files() {
    const FS = Module.FS;
    return FS.readdir(FOLDER).filter((n) => n !== '.' && n !== '..').map((name) => {
      const st = FS.stat(FOLDER + '/' + name);
      return { name, size: st.size, isFile: FS.isFile(st.mode) };
    }).filter((f) => f.isFile).map(({ name, size }) => ({ name, size }))
      .sort((a, b) => a.name.localeCompare(b.name));
  }

  function readFile(name) {
    return Module.FS.readFile(FOLDER + '/' + baseName(name));
  }

  function writeFile(name, bytes) {
    const safe = baseName(name);
    if (!safe || safe === '.' || safe === '..') throw new Error('no file name: ' + name);
    Module.FS.writeFile(FOLDER + '/' + safe, bytes instanceof Uint8Array ? bytes
        : new Uint8Array(bytes));
    changed();
    return flush();
  }

  function removeFile(name) {
    Module.FS.unlink(FOLDER + '/' + baseName(name));
    changed();
    return flush();
  }

  // ---- the file panel ----

  const list = document.getElementById('file-list');
  const panel = document.getElementById('files');
  const chooser = document.getElementById('file-chooser');

  function button(label, title, action, danger) {
    const b = document.createElement('button');
    b.type = 'button';
    b.textContent = label;
    b.title = title;
    if (danger) b.className = 'danger';
    b.addEventListener('click', (event) => {
      event.currentTarget.blur();   // the keys stay the editor's
      action();
    });
    return b;
  }

  function download(name) {
    const url = URL.createObjectURL(new Blob([readFile(name)],
        { type: 'application/octet-stream' }));
    const a = document.createElement('a');
    a.href = url;
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 10000);
  }

  // The file whose deletion is being asked about; the question stands while the
  // list is drawn anew (the folder changes under it as the editor saves).
  let asking = null;

  function askDelete(name) {
    asking = name;
    showFiles();
  }

  function answer(name, yes) {
    asking = null;
    if (yes) removeFile(name);
    else showFiles();
  }

  function question(li, name) {
    const q = document.createElement('span');
    q.className = 'name';
    q.textContent = 'Delete ' + name + '?';
    li.append(q,
        button('Yes', 'Yes, delete ' + name, () => answer(name, true), true),
        button('No', 'Keep ' + name, () => answer(name, false)));
  }

  function entry(li, f) {
    const name = document.createElement('span');
    name.className = 'name';
    name.textContent = f.name;
    name.title = f.name;
    const size = document.createElement('span');
    size.className = 'size';
    size.textContent = f.size;
    li.append(name, size,
        button('\u2193', 'Download ' + f.name, () => download(f.name)),
        button('\u2715', 'Delete ' + f.name, () => askDelete(f.name), true));
  }

  function showFiles() {
    if (!Module.FS) return;
    const all = files();
    list.replaceChildren();
    if (all.length === 0) {
      const li = document.createElement('li');
      li.className = 'empty';
      li.textContent = 'empty';
      list.append(li);
    }
    for (const f of all) {
      const li = document.createElement('li');
      li.dataset.name = f.name;
      if (f.name === asking) question(li, f.name);
      else entry(li, f);
      list.append(li);
    }
  }

  async function takeFiles(fileList) {
    for (const file of fileList) {
      await writeFile(file.name, new Uint8Array(await file.arrayBuffer()));
    }
    showFiles();
  }

  function setUpPanel() {
    document.getElementById('add-files').addEventListener('click', (event) => {
      event.currentTarget.blur();
      chooser.click();
    });
    chooser.addEventListener('change', () => {
      takeFiles(chooser.files).finally(() => { chooser.value = ''; });
    });
    document.addEventListener('dragover', (event) => {
      event.preventDefault();
      panel.classList.add('dropping');
    });
    document.addEventListener('dragleave', (event) => {
      if (!event.relatedTarget) panel.classList.remove('dropping');
    });
    document.addEventListener('drop', (event) => {
      event.preventDefault();
      panel.classList.remove('dropping');
      const dropped = event.dataTransfer && event.dataTransfer.files;
      if (dropped && dropped.length) takeFiles(dropped);
    });
  }

  // ---- full screen ----

  function toggleFullScreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else if (box.requestFullscreen) box.requestFullscreen().catch(() => {});
  }

  // ---- the end ----

  function ended(status) {
    running = false;
    hasEnded = true;
    statusLine.textContent = status === 0 ? 'Ended' : 'Ended with status ' + status;
    document.getElementById('ended').hidden = false;
    const again = document.getElementById('start-again');
    again.focus();
    idleReached();
    flush();
  }

  // What the machine shows: the logical screen, the editor state, the text page.
  function snapshot() {
    const p = Module._web_screen();
    return {
      screen: Module.HEAPU8.slice(p, p + SCREEN_BYTES),
      state: JSON.parse(Module.UTF8ToString(Module._web_state())),
      text: Module.UTF8ToString(Module._web_text()),
    };
  }

  // Called by the editor at the poll where it starts to wait: the waiters get the
  // machine as it stands at that poll, where the headless driver ends its run.
  function idleReached() {
    if (idleWaiters.length === 0) return;
    const waiters = idleWaiters;
    idleWaiters = [];
    const shown = snapshot();
    waiters.forEach((w) => w(shown));
  }

  // ---- the testing hook ----

  window.pixmonger = {
    ready,
    // A key script (docs/key-scripts.md), played one entry a poll after the keys
    // given before; throws on a script that does not parse.
    keys(script) {
      if (!withString(String(script), (p) => Module._web_keys(p)))
        throw new Error(Module.UTF8ToString(Module._web_error()));
      wakeEditor();
    },
    // Resolves once the editor waits for a key and nothing is queued (or it ended),
    // with { screen, state, text } as they stood at that moment.
    idle() {
      return new Promise((resolve) => {
        if (hasEnded || Module._web_idle()) resolve(snapshot());
        else idleWaiters.push(resolve);
      });
    },
    // The 640 x 350 logical screen as colour numbers, a byte a pixel.
    screen: () => snapshot().screen,
    // The editor state, as the driver's --state dump has it.
    state: () => snapshot().state,
    // The shown text page, as the driver's --text dump has it.
    text: () => snapshot().text,
    files,
    readFile,
    writeFile,
    removeFile,
    flush,
    ended: () => hasEnded,
  };

  document.getElementById('full-screen').addEventListener('click', (event) => {
    event.currentTarget.blur();
    toggleFullScreen();
  });
  document.getElementById('start-again').addEventListener('click', () => {
    flush().then(() => location.reload());
  });
  document.addEventListener('keydown', onKeyDown);
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') flush();
  });
  // A page back from the browser's page cache gave the folder up as it went: it
  // starts afresh.
  window.addEventListener('pageshow', (event) => { if (event.persisted) location.reload(); });
  new ResizeObserver(layOut).observe(box);
  setUpPanel();
  layOut();

  return {
    page: { wake: null, present, idleReached, startTimeMs, ended },
    preRun: [mountFolder],
    postRun: [() => {
      running = !hasEnded;
      if (running) statusLine.textContent = notice;
      showFiles();
      markReady();
    }],
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    onAbort: (what) => {
      running = false;
      statusLine.textContent = 'The program stopped: ' + what;
    },
  };
})();
