// Loads the web build in headless Chromium and checks that the game draws: no console error
// or uncaught exception, a first frame within the time allowed, and a canvas that is not one
// flat colour; the saved store reaches IndexedDB and the data folder is read back after a
// reload. Usage: node scripts/web_smoke.mjs URL CHROMIUM NODE_MODULES [SCREENSHOT.png]
import {writeFileSync} from 'node:fs';
import {createRequire} from 'node:module';

const [url, chromium, modules, shot] = process.argv.slice(2);
const puppeteer = createRequire(modules + '/')('puppeteer-core');

const kFirstFrameMs = 90000;  // software WebGL on a shared machine is slow
const kAfterFirstMs = 4000;   // frames drawn before the picture is taken

const errors = [];
const browser = await puppeteer.launch({
  executablePath: chromium,
  headless: true,
  args: ['--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
         '--no-sandbox', '--window-size=720,1280'],
});
let code = 0;
try {
  const page = await browser.newPage();
  await page.setViewport({width: 720, height: 1280});
  let firstFrame = null;
  let resolveFirst;
  const first = new Promise((r) => { resolveFirst = r; });
  page.on('console', (m) => {
    const text = m.text();
    if (m.type() === 'error') errors.push('console: ' + text);
    const got = /first frame at (\d+) ms/.exec(text);
    if (got) { firstFrame = Number(got[1]); resolveFirst(); }
    if (m.type() === 'warn' || m.type() === 'warning') console.log('web: page says: ' + text);
    if (/^skarvello: .*(damaged|moved aside|failed)/.test(text)) errors.push('the store: ' + text);
    if (/^(Aborted|skarvello: cannot|skarvello: no display)/.test(text)) { errors.push('the game stopped: ' + text); resolveFirst(); }
  });
  page.on('pageerror', (e) => { errors.push('exception: ' + e.message); resolveFirst(); });
  page.on('requestfailed', (r) => errors.push('request failed: ' + r.url()));
  const started = Date.now();
  await page.goto(url, {waitUntil: 'load', timeout: 60000});
  await Promise.race([first, new Promise((r) => setTimeout(r, kFirstFrameMs))]);
  if (firstFrame === null) {
    errors.push(`no first frame within ${kFirstFrameMs / 1000} s`);
  } else {
    console.log(`web: first frame ${firstFrame} ms after the page started ` +
                `(${Date.now() - started} ms after the test asked for it)`);
    await new Promise((r) => setTimeout(r, kAfterFirstMs));
    const png = await page.screenshot({encoding: 'base64'});
    if (shot) writeFileSync(shot, Buffer.from(png, 'base64'));
    // The picture's spread of brightness, measured by the browser's own PNG decoder.
    const spread = await page.evaluate(async (data) => {
      const img = new Image();
      img.src = 'data:image/png;base64,' + data;
      await img.decode();
      const c = document.createElement('canvas');
      c.width = img.width;
      c.height = img.height;
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0);
      const px = g.getImageData(0, 0, c.width, c.height).data;
      let sum = 0, sum2 = 0, n = 0;
      for (let i = 0; i < px.length; i += 4 * 7) {
        const v = 0.299 * px[i] + 0.587 * px[i + 1] + 0.114 * px[i + 2];
        sum += v; sum2 += v * v; ++n;
      }
      const mean = sum / n;
      return {mean, variance: sum2 / n - mean * mean};
    }, png);
    console.log(`web: canvas brightness mean ${spread.mean.toFixed(1)}, ` +
                `variance ${spread.variance.toFixed(1)}`);
    if (!(spread.variance > 20)) errors.push('the canvas is blank (one flat colour)');

    // The saved store reaches IndexedDB, and the page starts again from it.
    const saved = await page.evaluate(async () => {
      const st = Module.skvStorage;
      Module.FS.writeFile(st.dir + '/smoke-marker', 'kept');
      st.sync();
      for (let i = 0; i < 100 && (st.busy || st.again); ++i)
        await new Promise((r) => setTimeout(r, 50));
      const db = await new Promise((ok, bad) => {
        const req = indexedDB.open(st.dir);
        req.onsuccess = () => ok(req.result);
        req.onerror = () => bad(req.error);
      });
      return await new Promise((ok) => {
        const get = db.transaction('FILE_DATA').objectStore('FILE_DATA').get(st.dir + '/skarvello.db');
        get.onsuccess = () => ok(get.result && get.result.contents ? get.result.contents.length : 0);
        get.onerror = () => ok(0);
      });
    });
    console.log(`web: the saved store in IndexedDB: ${saved} bytes`);
    if (!(saved > 0)) errors.push('the saved store did not reach IndexedDB');
    firstFrame = null;
    const again = new Promise((r) => { resolveFirst = r; });
    await page.reload({waitUntil: 'load', timeout: 60000});
    await Promise.race([again, new Promise((r) => setTimeout(r, kFirstFrameMs))]);
    if (firstFrame === null) errors.push('no first frame after a reload');
    else console.log(`web: after a reload, first frame at ${firstFrame} ms`);
    const kept = await page.evaluate(() => {
      try { return Module.FS.readFile('/data/smoke-marker', {encoding: 'utf8'}); } catch (e) { return ''; }
    });
    if (kept !== 'kept') errors.push('the data folder was not read back after a reload');
  }
} catch (e) {
  errors.push('test: ' + e.message);
} finally {
  await browser.close();
}
for (const e of errors) console.error('web: ' + e);
if (errors.length) code = 1;
console.log(code ? 'web: smoke test FAILED' : 'web: smoke test passed');
process.exit(code);
