// A small driver for the web page's tests: a static server of the page's folder on a
// free port of 127.0.0.1, and headless chromium with a fresh profile, spoken to over
// the DevTools protocol on its pipe (fd 3 in, fd 4 out, messages ended by NUL).
'use strict';

const childProcess = require('child_process');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');

const TYPES = {
  '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.png': 'image/png',
};

// Serves folder; resolves to { url, close() }.
function serve(folder) {
  const root = path.resolve(folder);
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const file = path.join(root, name === '/' ? 'index.html' : name);
    if (!file.startsWith(root + path.sep)) {
      res.writeHead(403).end();
      return;
    }
    fs.readFile(file, (error, bytes) => {
      if (error) {
        res.writeHead(404).end();
        return;
      }
      res.writeHead(200, {
        'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
        'Cache-Control': 'no-store',
      });
      res.end(bytes);
    });
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => resolve({
      url: 'http://127.0.0.1:' + server.address().port + '/',
      close: () => new Promise((done) => server.close(done)),
    }));
  });
}

// chromium on PATH, or the one that CHROMIUM names.
function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = path.join(dir, name);
      try {
        fs.accessSync(candidate, fs.constants.X_OK);
        return candidate;
      } catch (e) { /* not here */ }
    }
  }
  return null;
}

class Browser {
  constructor(child, profile) {
    this.child = child;
    this.profile = profile;
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = [];
    this.buffered = '';
    this.exited = false;
    child.stdio[4].on('data', (chunk) => this.receive(chunk));
    child.on('exit', () => {
      this.exited = true;
      for (const { reject } of this.pending.values()) reject(new Error('chromium ended'));
      this.pending.clear();
    });
  }

  receive(chunk) {
    this.buffered += chunk.toString('utf8');
    let end;
    while ((end = this.buffered.indexOf('\0')) >= 0) {
      const message = JSON.parse(this.buffered.slice(0, end));
      // PIXMONGER_CDP_LOG=1 shows what the browser says.
      if (process.env.PIXMONGER_CDP_LOG) console.error('<', JSON.stringify(message).slice(0, 2000));
      this.buffered = this.buffered.slice(end + 1);
      if (message.id && this.pending.has(message.id)) {
        const { resolve, reject, method } = this.pending.get(message.id);
        this.pending.delete(message.id);
        if (message.error) reject(new Error(method + ': ' + message.error.message));
        else resolve(message.result);
      } else if (message.method) {
        for (const listen of this.listeners.slice()) listen(message);
      }
    }
  }

  // One command; sessionId for a page's own commands.
  send(method, params = {}, sessionId) {
    if (this.exited) return Promise.reject(new Error('chromium ended'));
    const id = this.nextId++;
    const message = { id, method, params };
    if (sessionId) message.sessionId = sessionId;
    return new Promise((resolve, reject) => {
      this.pending.set(id, { resolve, reject, method });
      this.child.stdio[3].write(JSON.stringify(message) + '\0');
    });
  }

  // Resolves with the first event of that name for which test holds.
  waitFor(method, test = () => true, timeoutMs = 30000) {
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => {
        this.listeners = this.listeners.filter((l) => l !== listen);
        reject(new Error('no ' + method + ' within ' + timeoutMs + ' ms'));
      }, timeoutMs);
      const listen = (message) => {
        if (message.method !== method || !test(message.params, message.sessionId)) return;
        clearTimeout(timer);
        this.listeners = this.listeners.filter((l) => l !== listen);
        resolve(message.params);
      };
      this.listeners.push(listen);
    });
  }

  // A new tab at url with its session; resolves to a Page.
  async open(url) {
    const { targetId } = await this.send('Target.createTarget', { url: 'about:blank' });
    const { sessionId } = await this.send('Target.attachToTarget', { targetId, flatten: true });
    const page = new Page(this, sessionId);
    await page.send('Page.enable');
    await page.send('Runtime.enable');
    this.listeners.push((m) => {
      if (m.sessionId !== sessionId) return;
      if (m.method === 'Runtime.exceptionThrown')
        page.errors.push(m.params.exceptionDetails.exception
          ? m.params.exceptionDetails.exception.description : m.params.exceptionDetails.text);
      if (m.method === 'Runtime.consoleAPICalled' && m.params.type === 'error')
        page.errors.push(m.params.args.map((a) => a.value || a.description).join(' '));
    });
    await page.goto(url);
    return page;
  }

  async close() {
    if (!this.exited) {
      const gone = new Promise((resolve) => this.child.once('exit', resolve));
      this.send('Browser.close').catch(() => {});
      const timer = setTimeout(() => this.child.kill('SIGKILL'), 5000);
      await gone;
      clearTimeout(timer);
    }
    fs.rmSync(this.profile, { recursive: true, force: true });
  }
}

class Page {
  constructor(browser, sessionId) {
    this.browser = browser;
    this.sessionId = sessionId;
    this.errors = [];
  }

  send(method, params) { return this.browser.send(method, params, this.sessionId); }

  async goto(url) {
    const loaded = this.browser.waitFor('Page.loadEventFired', (p, s) => s === this.sessionId);
    await this.send('Page.navigate', { url });
    await loaded;
  }

  async reload() {
    const loaded = this.browser.waitFor('Page.loadEventFired', (p, s) => s === this.sessionId);
    await this.send('Page.reload', {});
    await loaded;
  }

  // The value of an expression in the page, promises awaited; page errors thrown.
  async evaluate(expression) {
    const r = await this.send('Runtime.evaluate',
        { expression, awaitPromise: true, returnByValue: true });
    if (r.exceptionDetails) {
      const e = r.exceptionDetails;
      throw new Error('in the page: ' + (e.exception ? e.exception.description : e.text));
    }
    return r.result.value;
  }
}

// Starts headless chromium with a fresh profile; resolves to a Browser.
async function launch() {
  const chromium = findChromium();
  if (!chromium) throw new Error('chromium is not on PATH (or set CHROMIUM to it)');
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'pixmonger-chromium-'));
  const args = [
    '--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--user-data-dir=' + profile, '--remote-debugging-pipe', 'about:blank',
  ];
  if (process.getuid && process.getuid() === 0) args.unshift('--no-sandbox');
  const child = childProcess.spawn(chromium, args,
      { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
  let stderr = '';
  child.stdio[2].on('data', (d) => { stderr += d; });
  const browser = new Browser(child, profile);
  browser.stderr = () => stderr;
  // What is written before the browser reads its pipe can be lost (the launcher
  // script runs first): ask until it answers.
  for (let tries = 0; ; tries++) {
    const answer = browser.send('Browser.getVersion');
    const late = new Promise((resolve) => setTimeout(resolve, 250, 'late'));
    if ((await Promise.race([answer, late])) !== 'late') break;
    if (browser.exited || tries > 120) {
      throw new Error('chromium does not answer on its pipe\n' + stderr.slice(-2000));
    }
  }
  return browser;
}

module.exports = { serve, launch, findChromium };
