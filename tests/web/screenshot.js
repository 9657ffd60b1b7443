// Takes the README's picture of the web page: headless chromium at 1280 x 760 draws a
// town at night with the editor's own keys and saves the page as a PNG.
//   node tests/web/screenshot.js [OUT.png] [PAGE_FOLDER]
'use strict';

const fs = require('fs');
const path = require('path');
const { serve, launch } = require('./browser.js');

const top = path.join(__dirname, '..', '..');
const out = path.resolve(process.argv[2] || path.join(top, 'docs', 'screenshots', 'web.png'));
const folder = path.resolve(process.argv[3] || path.join(top, 'build-web'));

// Y to the question for the configuration file, Esc past the title; the page filled
// black, stars, then buildings over the whole window; the Selector's box saved as a
// picture and as ANSI art, so that the folder lists a few files; the cursor parked in
// a corner.
const KEYS = 'y<Esc>f<Enter>0<Enter>p' +
  'g<Enter>250<Enter><Down><Enter>m<Enter><idle 4000>' +
  'g<Down><Enter>14<Enter><Enter>m<Enter><idle 4000>' +
  's<Enter><Enter>TOWN.PIC<Enter>' +
  's<Enter><Down*3><Enter>TOWN.ANS<Enter>' +
  'x316<Enter>y196<Enter>';

async function main() {
  const server = await serve(folder);
  const browser = await launch();
  try {
    const page = await browser.open(server.url + '?time=21:30:00');
    await page.send('Emulation.setDeviceMetricsOverride',
        { width: 1280, height: 760, deviceScaleFactor: 1, mobile: false });
    await page.evaluate('pixmonger.ready');
    await page.evaluate(`pixmonger.keys(${JSON.stringify(KEYS)});
                         pixmonger.idle().then(() => true)`);
    await new Promise((resolve) => setTimeout(resolve, 1000));   // the panel's listing
    const shot = await page.send('Page.captureScreenshot', { format: 'png' });
    fs.writeFileSync(out, Buffer.from(shot.data, 'base64'));
    console.log('wrote ' + out);
  } finally {
    await browser.close();
    await server.close();
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
