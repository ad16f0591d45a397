// The web build in headless Chromium on a phone's screen, against a real shrine-server that
// serves the site beside its API: real touches, the terms panel, a new player's sign-up, the
// returning player after a reload, sound after the first touch, screenshots, and the page's
// script runner (?script=) on a script of the repository, a failing one and one from elsewhere.
//   node browser_test.mjs --server SHRINE_SERVER --site SITE_DIR --out DIR
// Prints each failing check and, last, "web test: pass" or "web test: fail".
import {cpSync, mkdirSync, writeFileSync} from 'node:fs';
import {dirname, join} from 'node:path';
import {fileURLToPath} from 'node:url';
import {launchBrowser, pageGame, parseArguments, pause, phonePage, serveSite} from './harness.mjs';

const args = parseArguments(process.argv.slice(2));
mkdirSync(args.out, {recursive: true});

const failures = [];
const check = (holds, what) => {
  if (!holds) {
    failures.push(what);
    console.log('FAILED: ' + what);
  }
  return holds;
};

// The site with the scripts the page runs beside it.
const repository = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const {origin, spki, stop} = await serveSite(args.server, args.site, (site) => {
  mkdirSync(join(site, 'scripts'));
  cpSync(join(repository, 'tests', 'e2e', 'scripts', 'first_login.yaml'),
         join(site, 'scripts', 'first_login.yaml'));
  writeFileSync(join(site, 'scripts', 'fails.yaml'), [
    '- tap: StartButton',
    '- wait: {for: {expect_active: {object: TermPanel, active: true}}, timeout: 1}',
    '- expect_scene: GameScene',
    ''].join('\n'));
});
const browser = await launchBrowser(spki);
const page = await phonePage(browser);
const consoleLines = [];
page.on('console', (message) => consoleLines.push(message.text()));
page.on('pageerror', (error) => check(false, 'the page threw: ' + error.message));

const {object, active, inScene, waitFor, tap, signUpFromTerms} =
  pageGame(page, (what) => check(false, what));
const soundState = () => page.evaluate(() =>
  Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none');
const shot = async (name) => page.screenshot({path: join(args.out, name)});

try {
  await page.goto(origin + '/');
  await waitFor('the title with its start button', active('StartButton'), 60);
  await pause(1500);  // the title's fade
  await shot('title.png');
  // Headless Chromium lets sound start on its own whatever its autoplay flags; a phone's
  // browser holds it until a touch. Hold it as a phone would, then touch.
  check(await soundState() !== 'none', 'the game opened its sound');
  await page.evaluate(() => Module.SDL2.audioContext.suspend());
  await waitFor('sound held before the first touch', async () => await soundState() === 'suspended', 5);

  await tap('StartButton');
  await waitFor('the terms panel after a touch on the start button', active('TermPanel'), 10);
  await waitFor('sound after the first touch', async () => await soundState() === 'running', 5);

  await signUpFromTerms();
  await pause(2500);
  await shot('home.png');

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
  await pause(1500);
  await tap('StartButton');
  await waitFor('the terms for the returning player', active('TermPanel'), 10);
  await pause(500);
  check((await object('TermPanel/Frame/NameEntry')).state === 0,
        'a returning player has no name to type');
  await shot('terms-returning.png');
  await tap('ConsentButton');
  await waitFor('home for the returning player', inScene('GameScene'), 30);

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
  stop();
}
if (failures.length) console.log('web test: console said:\n  ' + consoleLines.slice(-20).join('\n  '));
console.log('web test: ' + (failures.length ? 'fail' : 'pass'));
process.exit(failures.length ? 1 : 0);

