// The web build in headless Chromium with a phone's touch screen (540x960): it loads cleanly,
// the first tap passes the loading card and wakes the sound, touches and the back key reach the
// game, the canvas shows a picture, and saves survive a reload.
//
// IAIDO_WEB_URL: the served build (tools/web-test.sh serves it). IAIDO_WEB_OUT: where the
// screenshot goes (default: the system's temporary folder). CHROMIUM: the browser (default:
// chromium on PATH).

import {test, before, after} from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {launchPhone, phone} from './browser-support.mjs';

const url = process.env.IAIDO_WEB_URL;
const outDir = process.env.IAIDO_WEB_OUT || os.tmpdir();
const {width, height} = phone;

let browser, context, page, cdp;
const problems = [];  // console errors, page errors, failed requests

async function openPage() {
  page = context.pages()[0] || await context.newPage();
  page.on('console', (m) => { if (m.type() === 'error') problems.push('console: ' + m.text()); });
  page.on('pageerror', (e) => problems.push('page error: ' + e.message));
  page.on('requestfailed', (r) => problems.push('request failed: ' + r.url()));
  page.on('response', (r) => { if (r.status() >= 400) problems.push(`HTTP ${r.status()}: ${r.url()}`); });
  // One session for every touch: the browser keeps the fingers' state per session.
  cdp = await context.newCDPSession(page);
}

async function load() {
  await page.goto(url, {waitUntil: 'load'});
  await page.waitForFunction(() => window.Module && Module.iaidoReady === true, null, {timeout: 90000});
}

const moduleField = (name) => page.evaluate((n) => window.Module[n], name);

async function touch(type, points) {
  await cdp.send('Input.dispatchTouchEvent', {type, touchPoints: points.map(([x, y], id) => ({x, y, id}))});
}

// A swipe in CSS pixels, as a finger would: down, a few moves, up.
async function swipe(from, to, steps = 6) {
  await touch('touchStart', [from]);
  for (let i = 1; i <= steps; ++i) {
    const t = i / steps;
    await touch('touchMove', [[from[0] + (to[0] - from[0]) * t, from[1] + (to[1] - from[1]) * t]]);
    await page.waitForTimeout(16);
  }
  await touch('touchEnd', []);
}

async function frameAfter(frames = 3) {
  const start = await moduleField('iaidoFrames');
  await page.waitForFunction((n) => Module.iaidoFrames >= n, start + frames, {timeout: 20000});
}

before(async () => {
  assert.ok(url, 'IAIDO_WEB_URL is not set (run tools/web-test.sh)');
  browser = await launchPhone();
  context = browser.context;
  await openPage();
  await load();
});

after(async () => {
  if (browser) await browser.close();
});

test('the page loads with no errors, a 9:16 canvas at full size and its manifest', async () => {
  assert.deepEqual(problems, []);
  const canvas = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    const r = c.getBoundingClientRect();
    return {w: c.width, h: c.height, cssW: r.width, cssH: r.height};
  });
  assert.deepEqual(canvas, {w: width, h: height, cssW: width, cssH: height});
  const manifest = await page.evaluate(async () => {
    const href = document.querySelector('link[rel=manifest]').href;
    const m = await (await fetch(href)).json();
    const icons = await Promise.all(m.icons.map(async (i) => (await fetch(new URL(i.src, href))).status));
    return {display: m.display, orientation: m.orientation, icons};
  });
  assert.equal(manifest.display, 'fullscreen');
  assert.equal(manifest.orientation, 'portrait');
  assert.ok(manifest.icons.length >= 2 && manifest.icons.every((s) => s === 200), `icons: ${manifest.icons}`);
});

test('a tap passes the loading card and lets the sound start', async () => {
  assert.equal(await page.isVisible('#cover'), true);
  assert.equal(await page.textContent('#message'), 'Tap to play');
  // The test's own calls into the page count as gestures for the browser, so this tells only if
  // the page itself waits for a real tap: before it, no audio context at all.
  await frameAfter();
  assert.equal(await page.evaluate(() => Module.iaidoAudioState()), 'none', 'an audio context before any tap');
  fs.mkdirSync(outDir, {recursive: true});
  await page.screenshot({path: path.join(outDir, 'web-loading.png')});
  await page.touchscreen.tap(width / 2, height / 2);
  await page.waitForFunction(() => Module.iaidoStarted === true, null, {timeout: 5000});
  assert.equal(await page.isVisible('#cover'), false);
  const audio = await page.waitForFunction(() => {
    const s = Module.iaidoAudioState ? Module.iaidoAudioState() : 'none';
    return s !== 'suspended' && s;
  }, null, {timeout: 5000});
  assert.equal(await audio.jsonValue(), 'running');
});

test('swipes and multi-touch reach the game in order, the back key too', async () => {
  const before = await page.evaluate(() => ({events: Module.iaidoPointerEvents | 0, began: Module.iaidoTouchesBegan | 0,
                                             backs: Module.iaidoBackKeys | 0}));
  // the four diagonals from the centre
  for (const [dx, dy] of [[1, -1], [1, 1], [-1, 1], [-1, -1]]) {
    await swipe([width / 2, height / 2], [width / 2 + 150 * dx, height / 2 + 150 * dy]);
    await frameAfter();
  }
  // two fingers at once, lifted together
  await touch('touchStart', [[100, 200], [400, 700]]);
  await frameAfter();
  await touch('touchEnd', []);
  await frameAfter();
  const now = await page.evaluate(() => ({events: Module.iaidoPointerEvents | 0, began: Module.iaidoTouchesBegan | 0}));
  // 4 swipes of down + 6 moves + up, then 2 downs and 2 ups
  assert.equal(now.events - before.events, 4 * 8 + 4);
  assert.equal(now.began - before.began, 6);

  await page.keyboard.press('Escape');
  await frameAfter();
  await page.evaluate(() => history.back());
  await page.waitForFunction((n) => (Module.iaidoBackKeys | 0) >= n, before.backs + 2, {timeout: 5000});
  assert.equal(new URL(page.url()).pathname, new URL(url).pathname, 'the back navigation left the page');
  assert.deepEqual(problems, []);
});

test('a mouse drag is one more finger, a hover is nothing', async () => {
  const before = await page.evaluate(() => ({events: Module.iaidoPointerEvents | 0, began: Module.iaidoTouchesBegan | 0}));
  await page.mouse.move(100, 100);
  await page.mouse.move(200, 150);
  await frameAfter();
  const hovered = await moduleField('iaidoPointerEvents');
  assert.equal(hovered - before.events, 0, 'moves with no button held reached the game');
  await page.mouse.move(100, 200);
  await page.mouse.down();
  await frameAfter();
  await page.mouse.move(250, 50, {steps: 4});
  await page.mouse.up();
  await frameAfter();
  const after = await page.evaluate(() => ({events: Module.iaidoPointerEvents | 0, began: Module.iaidoTouchesBegan | 0,
                                            at: Module.iaidoLastTouch}));
  assert.equal(after.began - before.began, 1);
  assert.equal(after.events - before.events, 1 + 4 + 1);
  assert.deepEqual(after.at.map(Math.round), [100, height - 200]);
});

test('hiding the page sends the back key once and cancels the finger that was down', async () => {
  const setHidden = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', {configurable: true, get: () => h});
    Object.defineProperty(document, 'visibilityState', {configurable: true, get: () => (h ? 'hidden' : 'visible')});
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await touch('touchStart', [[270, 480]]);
  await frameAfter();
  const before = await page.evaluate(() => ({events: Module.iaidoPointerEvents | 0, backs: Module.iaidoBackKeys | 0}));
  try {
    await setHidden(true);
    // No sound from a page in the background: the audio context itself is suspended.
    await page.waitForFunction(() => Module.iaidoAudioState() === 'suspended', null, {timeout: 5000});
    await setHidden(false);
    await page.waitForFunction(() => Module.iaidoAudioState() === 'running', null, {timeout: 5000});
    await frameAfter();
    // the finger lifts after the page came back: the game no longer knows it
    await touch('touchEnd', []);
    await frameAfter();
  } finally {
    await page.evaluate(() => { delete document.hidden; delete document.visibilityState; });
  }
  const after = await page.evaluate(() => ({events: Module.iaidoPointerEvents | 0, backs: Module.iaidoBackKeys | 0}));
  assert.equal(after.backs - before.backs, 1, 'one back key for one hide');
  assert.equal(after.events - before.events, 1, 'only the cancel reached the game, not the late release');
});

test('touches land where the finger is: bottom-left origin, letterboxed 9:16 canvas, device pixels', async () => {
  const cases = [
    // window (CSS px) and pixel ratio; a tap in window CSS px; the engine pixel it must reach
    {w: 540, h: 960, ratio: 1, tap: [100, 200], pixel: [100, 760], buffer: [540, 960]},
    {w: 600, h: 960, ratio: 1, tap: [130, 200], pixel: [100, 760], buffer: [540, 960]},   // bars left and right
    {w: 540, h: 1100, ratio: 2, tap: [100, 270], pixel: [200, 1520], buffer: [1080, 1920]},  // bars above and below
  ];
  try {
    for (const c of cases) {
      await cdp.send('Emulation.setDeviceMetricsOverride',
                     {width: c.w, height: c.h, deviceScaleFactor: c.ratio, mobile: true});
      await frameAfter();
      const buffer = await page.evaluate(() => [document.getElementById('canvas').width,
                                                document.getElementById('canvas').height]);
      assert.deepEqual(buffer, c.buffer, `drawing buffer at ${c.w}x${c.h}@${c.ratio}`);
      const began = await moduleField('iaidoTouchesBegan');
      await touch('touchStart', [c.tap]);
      await frameAfter();
      await touch('touchEnd', []);
      await page.waitForFunction((n) => Module.iaidoTouchesBegan > n, began, {timeout: 5000});
      const at = (await moduleField('iaidoLastTouch')).map(Math.round);
      assert.deepEqual(at, c.pixel, `tap at ${c.tap} in ${c.w}x${c.h}@${c.ratio}`);
    }
  } finally {
    await cdp.send('Emulation.setDeviceMetricsOverride', {width, height, deviceScaleFactor: 1, mobile: true});
    await frameAfter();
  }
});

test('the canvas shows a picture, written as a PNG', async () => {
  await frameAfter();
  const shot = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    const copy = document.createElement('canvas');
    copy.width = c.width;
    copy.height = c.height;
    const g = copy.getContext('2d');
    g.drawImage(c, 0, 0);
    const px = g.getImageData(0, 0, copy.width, copy.height).data;
    const colours = new Set();
    for (let i = 0; i < px.length; i += 4 * 97) colours.add((px[i] << 16) | (px[i + 1] << 8) | px[i + 2]);
    return {png: c.toDataURL('image/png'), colours: colours.size, w: c.width, h: c.height};
  });
  const file = path.join(outDir, 'web-canvas.png');
  fs.writeFileSync(file, Buffer.from(shot.png.split(',')[1], 'base64'));
  assert.deepEqual([shot.w, shot.h], [width, height]);
  assert.ok(shot.colours >= 8, `the canvas is nearly flat (${shot.colours} colours): nothing was drawn`);
  console.log(`screenshot: ${file}`);
});

test('a save written the way the game writes it survives a reload', async () => {
  const stamp = `profile ${Date.now()}`;
  const persisted = await moduleField('iaidoPersisted');
  // temporary file, then a rename over the real one
  await page.evaluate((text) => {
    FS.writeFile('/data/probe.ozk.tmp', text);
    FS.rename('/data/probe.ozk.tmp', '/data/probe.ozk');
  }, stamp);
  await page.waitForFunction((n) => Module.iaidoPersisted > n, persisted, {timeout: 10000});
  await load();
  const back = await page.evaluate(() => FS.analyzePath('/data/probe.ozk').exists ?
                                     FS.readFile('/data/probe.ozk', {encoding: 'utf8'}) : null);
  assert.equal(back, stamp);
  assert.deepEqual(problems, []);
});
