// The web build's costs in headless Chromium on a phone's screen (540x960 CSS pixels at
// scale 2, touch), against a real shrine-server serving the site: the site's size raw and as
// served, the time from navigation to the first drawn frame and to a title the player can
// touch, WebAssembly and JavaScript memory at the title and at home, and a home frame's own
// work (the main loop's callback, engine/platform/web/WebFrameTimes.h), to the 0.1 ms that
// performance.now() tells a page without cross-origin isolation. WebGL's drawing itself runs
// later in the browser's GPU process and is not in that time.
//   node run.mjs --server SHRINE_SERVER --site SITE_DIR [--loads 3] [--frames 600]
// (The game keeps its last 600 frames: more frames are cut to those.)
// Each load is a new device (a fresh browser context: no cache, no stored player) that signs
// up and goes home. Prints a table; exits non-zero when a load fails.
import {readFileSync, readdirSync, statSync} from 'node:fs';
import {loadavg} from 'node:os';
import {join} from 'node:path';
import {promisify} from 'node:util';
import {brotliCompress, constants} from 'node:zlib';
import {launchBrowser, pageGame, parseArguments, pause, phonePage, serveSite}
  from '../../tests/web/harness.mjs';

const args = parseArguments(process.argv.slice(2));
const loads = Number(args.loads || 3);
const frames = Math.min(Number(args.frames || 600), 600);

// As the site's own .br files are made (brotli --best); a few seconds a megabyte, so the
// kinds are compressed side by side, after the loads.
const brotli = async (bytes) => (await promisify(brotliCompress)(bytes, {
  params: {[constants.BROTLI_PARAM_QUALITY]: constants.BROTLI_MAX_QUALITY}})).length;

// Each file as stored and as served: its .br beside it where there is one.
function siteFiles(site) {
  return readdirSync(site).filter((name) => !/\.(br|gz)$/.test(name)).map((name) => {
    const raw = statSync(join(site, name)).size;
    let served = raw;
    try {
      served = statSync(join(site, name + '.br')).size;
    } catch {}
    return {name, raw, served};
  });
}

// What a package holds, by kind, from its loader's file list (emscripten's file_packager):
// each kind's bytes together, raw and brotli-compressed alone.
const kinds = ['fonts', 'sounds', 'pictures (SVG)', 'ICU data', 'layouts and tables'];
const kindOf = (file) =>
  file.startsWith('/fonts/') ? 'fonts'
  : /\.(ogg|wav)$/.test(file) ? 'sounds'
  : file.endsWith('.svg') ? 'pictures (SVG)'
  : file.startsWith('/icu/') ? 'ICU data'
  : 'layouts and tables';
function packageKinds(site, packages) {
  const found = new Map(kinds.map((kind) => [kind, []]));
  for (const name of packages) {
    const loader = readFileSync(join(site, name + '.js'), 'utf8');
    const listed = /loadPackage\((\{"files".*?\})\);?\s*$/m.exec(loader);
    if (!listed) throw new Error(name + '.js: no package file list');
    const data = readFileSync(join(site, name + '.data'));
    for (const file of JSON.parse(listed[1]).files) {
      found.get(kindOf(file.filename)).push(data.subarray(file.start, file.end));
    }
  }
  return Promise.all([...found].map(async ([kind, parts]) => {
    const bytes = Buffer.concat(parts);
    return {name: kind, raw: bytes.length, served: await brotli(bytes)};
  }));
}

// In the page from its first script: a mark at the first animation frame after the game
// presented a frame with its start button active, which a touch then reaches. (The title's
// objects are active as it loads, a frame callback before they are drawn.)
function markTitleInteractive() {
  const poll = () => {
    if (performance.getEntriesByName('shrine-first-frame').length &&
        shrineObject('StartButton').state === 1)
      performance.mark('shrine-title-interactive');
    else
      requestAnimationFrame(poll);
  };
  requestAnimationFrame(poll);
}

const memory = async (page) => {
  const heap = (await page.metrics()).JSHeapUsedSize;
  return {wasm: await page.evaluate(() => HEAP8.length), js: heap};
};

// One new device from navigation to home.
async function load(browser, origin) {
  const context = await browser.createBrowserContext();
  const page = await phonePage(context);
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  const game = pageGame(page, (what) => {
    throw new Error(what);
  });
  await page.evaluateOnNewDocument(markTitleInteractive);
  await page.goto(origin + '/');
  const since = (name) => page.evaluate((mark) => {
    const found = performance.getEntriesByName(mark);
    return found.length ? found[0].startTime : null;
  }, name);
  const fetched = (file) => page.evaluate((end) => {
    const found = performance.getEntriesByType('resource').find((entry) => entry.name.endsWith(end));
    return found && found.responseEnd > 0 ? found.responseEnd : null;
  }, file);
  await game.waitFor('the title to take a touch',
                     async () => await since('shrine-title-interactive') !== null, 60);
  await game.waitFor('the voices', async () => await fetched('/voices.data') !== null, 30);
  const result = {
    wasmFetched: await fetched('/shrine.wasm'),
    dataFetched: await fetched('/game.data'),
    firstFrame: await since('shrine-first-frame'),
    interactive: await since('shrine-title-interactive'),
    voicesFetched: await fetched('/voices.data'),
  };
  await pause(1500);  // the title's fade
  result.titleMemory = await memory(page);

  await game.tap('StartButton');
  await game.waitFor('the terms panel', game.active('TermPanel'), 10);
  await game.signUpFromTerms();
  await pause(2500);  // home's fade
  // The last FRAMES frames' own work, and the display's cadence over the same time.
  Object.assign(result, await page.evaluate(async (count) => {
    const first = Module._shrine_frames();
    const start = performance.now();
    while (Module._shrine_frames() < first + count)
      await new Promise((resolve) => requestAnimationFrame(resolve));
    const interval = (performance.now() - start) / (Module._shrine_frames() - first);
    const out = Module._malloc(count * 4);
    const copied = Module._shrine_frame_times(out, count);
    const times = Array.from(HEAPF32.subarray(out >> 2, (out >> 2) + copied));
    Module._free(out);
    return {frameTimes: times, interval};
  }, frames));
  result.homeMemory = await memory(page);
  await context.close();
  if (errors.length) throw new Error('the page threw: ' + errors[0]);
  return result;
}

const quantile = (values, q) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
};
const median = (values) => quantile(values, 0.5);
const kb = (bytes) => Math.round(bytes / 1024).toLocaleString('en') + ' KB';
const mb = (bytes) => (bytes / 1048576).toFixed(1) + ' MB';
const ms = (value) => value.toFixed(value < 10 ? 2 : value < 100 ? 1 : 0) + ' ms';
const row = (cells, widths) =>
  console.log(cells.map((cell, i) => i ? String(cell).padStart(widths[i]) : String(cell).padEnd(widths[i]))
    .join('  '));

const files = siteFiles(args.site);
const packages = files.filter((f) => f.name.endsWith('.data')).map((f) => f.name.replace(/\.data$/, ''));

const {origin, spki, stop} = await serveSite(args.server, args.site);
const browser = await launchBrowser(spki);
const runs = [];
let failure = null;
try {
  for (let i = 0; i < loads; ++i) runs.push(await load(browser, origin));
} catch (error) {
  failure = error;
} finally {
  await browser.close();
  stop();
}
if (failure) {
  console.log('web bench: failed: ' + failure.message);
  process.exit(1);
}
const contents = await packageKinds(args.site, packages);

console.log(`web bench: ${loads} load(s), ${frames} home frames each; load average ${loadavg()[0].toFixed(1)}`);
console.log();
const sizeWidths = [34, 10, 16];
row(['site', 'raw', 'served (brotli)'], sizeWidths);
const wasm = files.filter((f) => f.name.endsWith('.wasm'));
const data = files.filter((f) => f.name.endsWith('.data'));
const page = files.filter((f) => !wasm.includes(f) && !data.includes(f));
const sum = (list, key) => list.reduce((total, f) => total + f[key], 0);
for (const f of [...wasm, ...data]) row(['  ' + f.name, kb(f.raw), kb(f.served)], sizeWidths);
row(['  the page and loaders (html, js)', kb(sum(page, 'raw')), kb(sum(page, 'served'))], sizeWidths);
row(['  total', kb(sum(files, 'raw')), kb(sum(files, 'served'))], sizeWidths);
row(['in the packages, by kind', '', '(each alone)'], sizeWidths);
for (const k of contents) row(['  ' + k.name, kb(k.raw), kb(k.served)], sizeWidths);

console.log();
const span = (key) => {
  const values = runs.map((r) => r[key]);
  return [ms(median(values)), Math.round(Math.min(...values)) + '-' + ms(Math.max(...values))];
};
const startWidths = [34, 10, 20];
row(['from navigation (median, range)', '', ''], startWidths);
row(['  shrine.wasm fetched', ...span('wasmFetched')], startWidths);
row(['  game.data fetched', ...span('dataFetched')], startWidths);
row(['  first drawn frame', ...span('firstFrame')], startWidths);
row(['  title takes a touch', ...span('interactive')], startWidths);
row(['  voices.data fetched', ...span('voicesFetched')], startWidths);

console.log();
const memoryWidths = [34, 10, 10];
row(['memory (median)', 'title', 'home'], memoryWidths);
const memoryRow = (what, key) => row(['  ' + what, mb(median(runs.map((r) => r.titleMemory[key]))),
                                      mb(median(runs.map((r) => r.homeMemory[key])))], memoryWidths);
memoryRow('WebAssembly memory (HEAP8)', 'wasm');
memoryRow('JS heap used (page.metrics)', 'js');

console.log();
const all = runs.flatMap((r) => r.frameTimes);
const frameWidths = [34, 10, 10, 10];
row(['home frame, all loads', 'median', 'p99', 'max'], frameWidths);
row(['  the game\'s frame callback', ms(median(all)), ms(quantile(all, 0.99)), ms(Math.max(...all))],
    frameWidths);
row(['  animation-frame interval (mean)', ms(median(runs.map((r) => r.interval))), '', ''], frameWidths);
