// What the browser tests share: the browser on PATH and a fresh, throw-away profile for it.

import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {chromium} from 'playwright-core';

export const phone = {width: 540, height: 960};

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('which', [name], {encoding: 'utf8'}).trim();
    } catch {
      // try the next name
    }
  }
  throw new Error('no chromium on PATH (Debian package chromium)');
}

// A headless phone-sized browser with touch; close() also removes its profile. `device` may give
// another screen: {width, height, deviceScaleFactor}. Autoplay is the phones' rule: no sound
// before the player's gesture.
export async function launchPhone(extraArgs = [], device = {}) {
  const profileDir = fs.mkdtempSync(path.join(os.tmpdir(), 'iaido-chromium-'));
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', '--autoplay-policy=document-user-activation-required',
                ...extraArgs].filter((a) => a !== '--disable-gpu' || !extraArgs.some((e) => e.startsWith('--use-angle')));
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const context = await chromium.launchPersistentContext(profileDir, {
    executablePath: findChromium(), args, hasTouch: true, isMobile: true,
    viewport: {width: device.width || phone.width, height: device.height || phone.height},
    deviceScaleFactor: device.deviceScaleFactor || 1,
  });
  return {
    context,
    async close() {
      await context.close();
      fs.rmSync(profileDir, {recursive: true, force: true});
    },
  };
}

// Where a button the game drew is on the page, in CSS pixels, or null while it is not showing.
export async function buttonOnPage(page, name) {
  return page.evaluate((n) => {
    const b = window.Module.iaidoButtons && window.Module.iaidoButtons[n];
    if (!b) return null;
    const r = document.getElementById('canvas').getBoundingClientRect();
    return {x: r.left + b.x * r.width, y: r.top + b.y * r.height};
  }, name);
}

// A finger's tap on the button the game drew under that name, once it shows.
export async function tapButton(page, name) {
  await page.waitForFunction((n) => Module.iaidoButtons && Module.iaidoButtons[n], name, {timeout: 40000});
  const at = await buttonOnPage(page, name);
  await page.touchscreen.tap(at.x, at.y);
}

// A phone-sized browser on the game page with the given query (e.g. '?battle&probe'), past the
// loading card: the page has loaded, the game is ready and the first tap has started it.
// `problems` collects console errors and page errors for the test to check at its end.
// `init`, when given, runs in the page before its own scripts (a stand-in for a browser API).
export async function openGame(url, query, init) {
  const browser = await launchPhone();
  if (init) await browser.context.addInitScript(init);
  const page = browser.context.pages()[0] || await browser.context.newPage();
  const problems = [];
  page.on('console', (m) => { if (m.type() === 'error') problems.push('console: ' + m.text()); });
  page.on('pageerror', (e) => problems.push('page error: ' + e.message));
  await page.goto(new URL(query, url).href, {waitUntil: 'load'});
  await page.waitForFunction(() => window.Module && Module.iaidoReady === true, null, {timeout: 90000});
  await page.touchscreen.tap(phone.width / 2, phone.height / 2);
  await page.waitForFunction(() => Module.iaidoStarted === true, null, {timeout: 5000});
  return {browser, page, problems};
}

// Screen diagonals by direction code, in CSS pixels (y down): 1 up-right, 2 down-right,
// 3 down-left, 4 up-left.
const diagonal = {1: [1, -1], 2: [1, 1], 3: [-1, 1], 4: [-1, -1]};

// Swipes (real touches through CDP) at each enemy in its strike window until the run has
// `kills` kills, the samurai dies or a minute passes; returns the battle's last state. Needs the
// page opened with ?probe.
export async function strikeUntilKills(page, cdp, kills) {
  const swipe = async (dir) => {
    const [dx, dy] = diagonal[dir];
    const at = (t) => ({x: phone.width / 2 + dx * 90 * t, y: phone.height / 2 + dy * 90 * t, id: 0});
    await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [at(0)]});
    await cdp.send('Input.dispatchTouchEvent', {type: 'touchMove', touchPoints: [at(1)]});
    await cdp.send('Input.dispatchTouchEvent', {type: 'touchMove', touchPoints: [at(2)]});
    await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
  };
  const battle = () => page.evaluate(() => window.Module.iaidoBattle || null);
  await page.waitForFunction(() => Module.iaidoBattle && Module.iaidoBattle.running, null, {timeout: 20000});
  const deadline = Date.now() + 60000;
  let state = await battle();
  while (Date.now() < deadline && state.alive && state.kills < kills) {
    const lane = state.lanes.findIndex((k, i) => (k === 2 || k === 3) && state.killable[i]);
    if (lane >= 0) {
      await swipe(lane + 1);
      await page.waitForFunction((n) => Module.iaidoFrames > n, (await page.evaluate(() => Module.iaidoFrames)) + 3);
    } else {
      await page.waitForTimeout(10);
    }
    state = await battle();
  }
  return state;
}

// Writes a file into the game's data folder and waits until it is stored in IndexedDB.
export async function writeDataFile(page, file, text) {
  await page.evaluate(([f, t]) => new Promise((resolve) => {
    Module.iaidoFs.writeFile(f, t);
    const before = Module.iaidoPersisted;
    Module.iaidoPersistData();
    const wait = () => (Module.iaidoPersisted > before ? resolve() : setTimeout(wait, 20));
    wait();
  }), [file, text]);
}
