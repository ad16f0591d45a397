// What the browser test and the web benchmark (bench/web/run.mjs) share: the reference server
// serving a copy of the site, headless Chromium at a phone's screen, and the page's view of
// the running game (app/PageHooks.h). puppeteer-core comes from SHRINE_WEB_NODE_MODULES.
import {spawn} from 'node:child_process';
import {X509Certificate, createHash} from 'node:crypto';
import {cpSync, mkdtempSync, readFileSync, rmSync} from 'node:fs';
import {createRequire} from 'node:module';
import {tmpdir} from 'node:os';
import {join} from 'node:path';

const puppeteer = createRequire(join(process.env.SHRINE_WEB_NODE_MODULES, 'x.js'))('puppeteer-core');

// --name value pairs of the command line.
export const parseArguments = (words) => Object.fromEntries(words.reduce((pairs, word, i, all) =>
  word.startsWith('--') ? [...pairs, [word.slice(2), all[i + 1]]] : pairs, []));

export const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The reference server on a free port with a data folder of its own, serving a copy of the
// site (ADD_FILES(copy) puts what else the page fetches beside it). Resolves to its origin,
// the hash of its key and stop().
export async function serveSite(serverProgram, siteDir, addFiles = () => {}) {
  const home = mkdtempSync(join(tmpdir(), 'shrine-web-'));
  const site = join(home, 'site');
  cpSync(siteDir, site, {recursive: true});
  addFiles(site);
  const server = spawn(serverProgram, ['serve', '--data-dir', join(home, 'data'), '--listen',
    '127.0.0.1:0', '--site', site, '--quiet'], {stdio: ['ignore', 'ignore', 'pipe']});
  const stop = () => {
    server.kill('SIGTERM');
    rmSync(home, {recursive: true, force: true});
  };
  const origin = await new Promise((resolve, reject) => {
    let text = '';
    server.stderr.on('data', (chunk) => {
      text += chunk;
      const found = /listening on (https:\/\/[^/]+)\//.exec(text);
      if (found) resolve(found[1]);
    });
    server.on('exit', (code) => reject(new Error('shrine-server ended with ' + code + ': ' + text)));
  }).catch((error) => {
    stop();
    throw error;
  });
  // Only this server's key is let through: its SPKI hash, not all certificate errors.
  const certificate = new X509Certificate(readFileSync(join(home, 'data', 'server.pem')));
  const spki = createHash('sha256')
    .update(certificate.publicKey.export({type: 'spki', format: 'der'})).digest('base64');
  return {origin, spki, stop};
}

// Debian's Chromium, headless, drawing WebGL in software, trusting only the server of SPKI.
export function launchBrowser(spki) {
  return puppeteer.launch({
    executablePath: process.env.SHRINE_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: [
      ...(process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : []),
      '--ignore-certificate-errors-spki-list=' + spki,
      '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    ],
  });
}

// In every document of the page before its scripts: the game's object PATH, -1 none,
// 0 inactive, 1 active, with its centre in page (CSS) pixels.
function objectInPage() {
  window.shrineObject = (path) => {
    if (typeof Module === 'undefined' || !Module.calledRun) return {state: -1};
    const text = allocateUTF8(path);
    const point = Module._malloc(8);
    const state = Module._shrine_object(text, point);
    const result = {state, x: HEAPF32[point >> 2], y: HEAPF32[(point >> 2) + 1]};
    Module._free(point);
    Module._free(text);
    return result;
  };
}

// A new page of BROWSER (or one of its contexts) on a phone's screen: 540x960 CSS pixels at
// scale 2, touch.
export async function phonePage(browser) {
  const page = await browser.newPage();
  await page.setViewport({width: 540, height: 960, deviceScaleFactor: 2, isMobile: true, hasTouch: true});
  await page.evaluateOnNewDocument(objectInPage);
  return page;
}

// The running game as the page sees it; FAIL(what) hears of what did not come in time or
// could not be touched.
export function pageGame(page, fail) {
  const game = {
    scene: () => page.evaluate(() => typeof Module !== 'undefined' && Module.calledRun
      ? UTF8ToString(Module._shrine_scene()) : ''),
    object: (path) => page.evaluate((name) => shrineObject(name), path),
    active: (path) => async () => (await game.object(path)).state === 1,
    inScene: (name) => async () => await game.scene() === name,
    // False, after FAIL, when CONDITION does not hold within SECONDS.
    waitFor: async (what, condition, seconds) => {
      const end = Date.now() + seconds * 1000;
      while (Date.now() < end) {
        if (await condition()) return true;
        await pause(50);
      }
      fail(what + ' within ' + seconds + ' s');
      return false;
    },
    // A real touch on the centre of PATH.
    tap: async (path) => {
      const found = await game.object(path);
      if (found.state !== 1) return fail(path + ' is there to touch');
      await page.touchscreen.tap(found.x, found.y);
    },
    // From the open terms panel of a new player: a name typed into the browser's keyboard,
    // the consent, and home.
    signUpFromTerms: async () => {
      await game.tap('UserNameField');
      await pause(300);
      await page.keyboard.type('Web' + (Date.now() % 100000));
      await page.keyboard.press('Enter');
      await pause(300);
      await game.tap('ConsentButton');
      return game.waitFor('home after the sign-up', game.inScene('GameScene'), 30);
    },
  };
  return game;
}
