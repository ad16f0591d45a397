// The web build in headless Chromium on a phone's screen, against a real shrine-server that
// serves the site beside its API: real touches, the terms panel, a new player's sign-up, the
// returning player after a reload, sound after the first touch, screenshots, and the page's
// script runner (?script=) on a script of the repository, a failing one and one from elsewhere.
//   node browser_test.mjs --server SHRINE_SERVER --site SITE_DIR --out DIR
// Prints each failing check and, last, "web test: pass" or "web test: fail".
import {spawn} from 'node:child_process';
import {X509Certificate, createHash} from 'node:crypto';
import {cpSync, mkdtempSync, readFileSync, mkdirSync, rmSync, writeFileSync} from 'node:fs';
import {createRequire} from 'node:module';
import {tmpdir} from 'node:os';
import {dirname, join} from 'node:path';
import {fileURLToPath} from 'node:url';

const args = Object.fromEntries(process.argv.slice(2).reduce((pairs, word, i, all) =>
  word.startsWith('--') ? [...pairs, [word.slice(2), all[i + 1]]] : pairs, []));
const modules = process.env.SHRINE_WEB_NODE_MODULES;
const puppeteer = createRequire(join(modules, 'x.js'))('puppeteer-core');
mkdirSync(args.out, {recursive: true});

const failures = [];
const check = (holds, what) => {
  if (!holds) {
    failures.push(what);
    console.log('FAILED: ' + what);
  }
  return holds;
};

// The reference server on a free port with a data folder of its own, serving a copy of the
// site with the scripts the page runs beside it.
const home = mkdtempSync(join(tmpdir(), 'shrine-web-'));
const site = join(home, 'site');
cpSync(args.site, site, {recursive: true});
const repository = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
mkdirSync(join(site, 'scripts'));
cpSync(join(repository, 'tests', 'e2e', 'scripts', 'first_login.yaml'),
       join(site, 'scripts', 'first_login.yaml'));
writeFileSync(join(site, 'scripts', 'fails.yaml'), [
  '- tap: StartButton',
  '- wait: {for: {expect_active: {object: TermPanel, active: true}}, timeout: 1}',
  '- expect_scene: GameScene',
  ''].join('\n'));
const server = spawn(args.server, ['serve', '--data-dir', join(home, 'data'), '--listen',
  '127.0.0.1:0', '--site', site, '--quiet'], {stdio: ['ignore', 'ignore', 'pipe']});
const origin = await new Promise((resolve, reject) => {
  let text = '';
  server.stderr.on('data', (chunk) => {
    text += chunk;
    const found = /listening on (https:\/\/[^/]+)\//.exec(text);
    if (found) resolve(found[1]);
  });
  server.on('exit', (code) => reject(new Error('shrine-server ended with ' + code + ': ' + text)));
});

// Only this server's key is let through: its SPKI hash, not all certificate errors.
const certificate = new X509Certificate(readFileSync(join(home, 'data', 'server.pem')));
const spki = createHash('sha256')
  .update(certificate.publicKey.export({type: 'spki', format: 'der'})).digest('base64');
const browser = await puppeteer.launch({
  executablePath: process.env.SHRINE_CHROMIUM || '/usr/bin/chromium',
  headless: true,
  args: [
    ...(process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : []),
    '--ignore-certificate-errors-spki-list=' + spki,
    '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
  ],
});
const page = await browser.newPage();
await page.setViewport({width: 540, height: 960, deviceScaleFactor: 2, isMobile: true, hasTouch: true});
const consoleLines = [];
page.on('console', (message) => consoleLines.push(message.text()));
page.on('pageerror', (error) => check(false, 'the page threw: ' + error.message));

const scene = () => page.evaluate(() => typeof Module !== 'undefined' && Module.calledRun
  ? UTF8ToString(Module._shrine_scene()) : '');
// -1: none, 0: inactive, 1: active; with its centre in page pixels.
const object = (path) => page.evaluate((name) => {
  if (typeof Module === 'undefined' || !Module.calledRun) return {state: -1};
  const text = allocateUTF8(name);
  const point = Module._malloc(8);
  const state = Module._shrine_object(text, point);
  const result = {state, x: HEAPF32[point >> 2], y: HEAPF32[(point >> 2) + 1]};
  Module._free(point);
  Module._free(text);
  return result;
}, path);
const waitFor = async (what, condition, seconds) => {
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    if (await condition()) return true;
    await new Promise((r) => setTimeout(r, 50));
  }
  return check(false, what + ' within ' + seconds + ' s');
};
const active = (path) => async () => (await object(path)).state === 1;
const tap = async (path) => {
  const found = await object(path);
  if (!check(found.state === 1, path + ' is there to touch')) return;
  await page.touchscreen.tap(found.x, found.y);
};
const soundState = () => page.evaluate(() =>
  Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none');
const shot = async (name) => page.screenshot({path: join(args.out, name)});

const measures = {};
try {
  const start = Date.now();
  await page.goto(origin + '/');
  await waitFor('the title with its start button', active('StartButton'), 60);
  measures.titleMs = Date.now() - start;
  await new Promise((r) => setTimeout(r, 1500));  // the title's fade
  await shot('title.png');
  // Headless Chromium lets sound start on its own whatever its autoplay flags; a phone's
  // browser holds it until a touch. Hold it as a phone would, then touch.
  check(await soundState() !== 'none', 'the game opened its sound');
  await page.evaluate(() => Module.SDL2.audioContext.suspend());
  await waitFor('sound held before the first touch', async () => await soundState() === 'suspended', 5);

  await tap('StartButton');
  await waitFor('the terms panel after a touch on the start button', active('TermPanel'), 10);
  await waitFor('sound after the first touch', async () => await soundState() === 'running', 5);

  await tap('UserNameField');
  await new Promise((r) => setTimeout(r, 300));
  await page.keyboard.type('Web' + (Date.now() % 100000));
  await page.keyboard.press('Enter');
  await new Promise((r) => setTimeout(r, 300));
  await tap('ConsentButton');
  await waitFor('home after the sign-up', async () => await scene() === 'GameScene', 30);
  await new Promise((r) => setTimeout(r, 2500));
  await shot('home.png');

  // A frame's time at home, from the page's own animation frames.
  measures.homeFrameMs = await page.evaluate(() => new Promise((resolve) => {
    const times = [];
    let last = performance.now();
    const step = (now) => {
      times.push(now - last);
      last = now;
      if (times.length < 120) requestAnimationFrame(step);
      else resolve(times.sort((a, b) => a - b));
    };
    requestAnimationFrame(step);
  })).then((t) => ({median: t[60].toFixed(1), p99: t[118].toFixed(1)}));
  measures.wasmMemoryMB = await page.evaluate(() => (HEAP8.length / 1048576).toFixed(0));

  // The page going out of sight is the app going to the background.
  const backgroundMoves = () => page.evaluate(() =>
    FS.readFile('/persistent/omikuji-shrine/shrine.log', {encoding: 'utf8'})
      .split('lifecycle: in the background').length - 1);
  const movesBefore = await backgroundMoves();
  await page.evaluate(() => {
    Object.defineProperty(document, 'visibilityState', {value: 'hidden', configurable: true});
    Object.defineProperty(document, 'hidden', {value: true, configurable: true});
    document.dispatchEvent(new Event('visibilitychange'));
  });
  await waitFor('the app in the background once the page is hidden',
                async () => await backgroundMoves() > movesBefore, 5);
  await page.evaluate(() => {
    delete document.visibilityState;
    delete document.hidden;
    document.dispatchEvent(new Event('visibilitychange'));
  });

  // The same device again: the store came back from the browser's storage, so the terms
  // come without a name to type, and the consent leads straight home.
  await page.reload();
  await waitFor('the title after a reload', active('StartButton'), 60);
  await new Promise((r) => setTimeout(r, 1500));
  await tap('StartButton');
  await waitFor('the terms for the returning player', active('TermPanel'), 10);
  await new Promise((r) => setTimeout(r, 500));
  check((await object('TermPanel/Frame/NameEntry')).state === 0,
        'a returning player has no name to type');
  await shot('terms-returning.png');
  await tap('ConsentButton');
  await waitFor('home for the returning player', async () => await scene() === 'GameScene', 30);

  // The page's script runner, each run a new device: the console's lines up to its verdict.
  const runScript = async (script) => {
    const context = await browser.createBrowserContext();
    const scripted = await context.newPage();
    const lines = [];
    scripted.on('console', (message) => lines.push(message.text()));
    scripted.on('pageerror', (error) => check(false, script + ': the page threw: ' + error.message));
    await scripted.goto(origin + '/?script=' + encodeURIComponent(script));
    const verdict = () => lines.find((line) => /^shrine: script (pass|fail)$/.test(line));
    await waitFor(script + ': the runner\'s verdict', async () => verdict() !== undefined, 120);
    await context.close();
    if (verdict() === undefined) consoleLines.push(...lines);
    return {lines, verdict: verdict()};
  };
  const signUp = await runScript('scripts/first_login.yaml');
  if (!check(signUp.verdict === 'shrine: script pass', 'first_login.yaml passes in the page'))
    console.log('  ' + signUp.lines.slice(-10).join('\n  '));
  const failing = await runScript('scripts/fails.yaml');
  check(failing.lines.includes("/scripts/fails.yaml:3: step 3 (expect_scene: GameScene) failed: " +
                               "the scene is 'LoginScene'"), 'the failing step is printed');
  check(failing.verdict === 'shrine: script fail', 'a failing expectation ends in a fail line');
  const foreign = await runScript('https://example.invalid/steps.yaml');
  check(foreign.lines.some((line) => line.startsWith('shrine: a script runs only from this site')),
        'a script from another site is refused');
  check(foreign.verdict === 'shrine: script fail', 'a refused script ends in a fail line');
} catch (error) {
  check(false, 'the run stopped: ' + error.message);
} finally {
  // A text that cannot be drawn, a picture that cannot be read: the game logs it and the
  // page still looks alive, with blank buttons.
  const errors = consoleLines.filter((line) => line.startsWith('error: '));
  check(errors.length === 0, 'the game logs no errors (first: ' + errors[0] + ')');
  await browser.close();
  server.kill('SIGTERM');
  rmSync(home, {recursive: true, force: true});
}
console.log('web test: measures ' + JSON.stringify(measures));
if (failures.length) console.log('web test: console said:\n  ' + consoleLines.slice(-20).join('\n  '));
console.log('web test: ' + (failures.length ? 'fail' : 'pass'));
process.exit(failures.length ? 1 : 0);

