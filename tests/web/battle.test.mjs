// A run in the browser, played with real touch swipes: the page starts straight into a battle
// (?battle), and each swipe is aimed at the lane whose enemy is in its strike window, as a player
// would aim it. The enemies must fall, and the game's own saves must reach IndexedDB.
//
// IAIDO_WEB_URL: the served build. IAIDO_WEB_OUT: where the battle screenshot goes.

import {test, before, after} from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {openGame, phone} from './browser-support.mjs';

const url = process.env.IAIDO_WEB_URL;
const outDir = process.env.IAIDO_WEB_OUT || os.tmpdir();
const {width, height} = phone;
// Screen diagonals by direction code, in CSS pixels (y down): 1 up-right, 2 down-right,
// 3 down-left, 4 up-left.
const diagonal = {1: [1, -1], 2: [1, 1], 3: [-1, 1], 4: [-1, -1]};

let browser, page, cdp, problems;

before(async () => {
  assert.ok(url, 'IAIDO_WEB_URL is not set (run tools/web-test.sh)');
  ({browser, page, problems} = await openGame(url, '?battle&skip-tutorials&probe'));
  cdp = await browser.context.newCDPSession(page);
});

after(async () => {
  if (browser) await browser.close();
});

async function swipe(dir) {
  const [dx, dy] = diagonal[dir];
  const at = (t) => ({x: width / 2 + dx * 90 * t, y: height / 2 + dy * 90 * t, id: 0});
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [at(0)]});
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchMove', touchPoints: [at(1)]});
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchMove', touchPoints: [at(2)]});
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
}

const battle = () => page.evaluate(() => window.Module.iaidoBattle || null);

test('swipes aimed at enemies in their strike window kill them and score LP', async () => {
  await page.waitForFunction(() => Module.iaidoBattle && Module.iaidoBattle.running, null, {timeout: 20000});
  const wantKills = 3;
  const deadline = Date.now() + 60000;
  let state = await battle();
  let swipes = 0;
  while (Date.now() < deadline && state.alive && state.kills < wantKills) {
    // the swing window (2) or the perfect window (3) of a killable enemy
    const lane = state.lanes.findIndex((k, i) => (k === 2 || k === 3) && state.killable[i]);
    if (lane >= 0) {
      await swipe(lane + 1);
      ++swipes;
      // wait for the game to take it before looking again
      await page.waitForFunction((n) => Module.iaidoFrames > n, (await page.evaluate(() => Module.iaidoFrames)) + 3);
    } else {
      await page.waitForTimeout(10);
    }
    state = await battle();
  }
  assert.ok(state.alive, `the samurai died after ${state.kills} kills and ${swipes} swipes`);
  assert.ok(state.kills >= wantKills, `${state.kills} kills after ${swipes} swipes in a minute`);
  assert.ok(state.lp > 0, 'kills scored no LP');

  const png = await page.evaluate(() => document.getElementById('canvas').toDataURL('image/png'));
  fs.mkdirSync(outDir, {recursive: true});
  fs.writeFileSync(path.join(outDir, 'web-battle.png'), Buffer.from(png.split(',')[1], 'base64'));
  assert.deepEqual(problems, []);
});

test("the game's save files are stored in IndexedDB", async () => {
  const stored = await page.waitForFunction(() => new Promise((resolve) => {
    const open = indexedDB.open('/data');
    open.onerror = () => resolve(false);
    open.onsuccess = () => {
      const db = open.result;
      if (!db.objectStoreNames.contains('FILE_DATA')) return resolve(false);
      const keys = db.transaction(['FILE_DATA'], 'readonly').objectStore('FILE_DATA').getAllKeys();
      keys.onsuccess = () => {
        db.close();
        const names = keys.result.map(String);
        resolve(names.includes('/data/profile.ozk') && names.includes('/data/shrines.ozk') && names);
      };
      keys.onerror = () => resolve(false);
    };
  }), null, {timeout: 15000, polling: 250});
  assert.ok((await stored.jsonValue()).length >= 2);
});
