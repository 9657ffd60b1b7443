// What the web page costs while the editor waits for a key: headless chromium opens
// build-web/, the keys leave the editor in the drawing loop (or in the Selector with
// its flashing box, or the help viewer, whose wait draws nothing), and the CPU time of
// all the browser's processes over some seconds is reported as a share of one core,
// beside the same for an empty tab.
//   node bench/web_idle_cpu.js [--seconds N] [--select | --help-viewer] [--page FOLDER]
'use strict';

const path = require('path');
const { serve, launch } = require('../tests/web/browser.js');

const argv = process.argv.slice(2);
const seconds = argv.includes('--seconds') ? +argv[argv.indexOf('--seconds') + 1] : 20;
const select = argv.includes('--select');
const help = argv.includes('--help-viewer');
const [keys, label] = select ? ['y<Esc>s', 'the Selector waiting']
  : help ? ['y<Esc>Hs', 'the help viewer waiting'] : ['y<Esc>', 'the drawing loop waiting'];
const folder = argv.includes('--page') ? argv[argv.indexOf('--page') + 1]
  : path.join(__dirname, '..', 'build-web');

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// CPU seconds of every process of the browser, by type.
async function cpuTimes(browser) {
  const { processInfo } = await browser.send('SystemInfo.getProcessInfo');
  const byType = {};
  for (const p of processInfo) byType[p.type] = (byType[p.type] || 0) + p.cpuTime;
  return byType;
}

async function measure(browser, label) {
  const before = await cpuTimes(browser);
  const start = Date.now();
  await sleep(seconds * 1000);
  const after = await cpuTimes(browser);
  const wall = (Date.now() - start) / 1000;
  let total = 0;
  const parts = Object.keys(after).map((type) => {
    const used = after[type] - (before[type] || 0);
    total += used;
    return `${type} ${(100 * used / wall).toFixed(1)} %`;
  });
  console.log(`${label}: ${(100 * total / wall).toFixed(1)} % of a core over ${wall.toFixed(0)} s` +
      ` (${parts.join(', ')})`);
}

async function main() {
  const server = await serve(folder);
  const browser = await launch();
  try {
    const blank = await browser.open('about:blank');
    await sleep(2000);
    await measure(browser, 'empty tab');
    await blank.send('Page.close').catch(() => {});
    const page = await browser.open(server.url + '?time=12:00:00');
    await page.evaluate('pixmonger.ready');
    await page.evaluate(`pixmonger.keys(${JSON.stringify(keys)});
                         pixmonger.idle().then(() => true)`);
    await sleep(3000);   // past the livelier frames that follow a key
    await measure(browser, label);
  } finally {
    await browser.close();
    await server.close();
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
