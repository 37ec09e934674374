// The daily run in the browser: a daily run ends on its results, whose Share hands on the kept
// replay of the day's best (the share sheet where the browser shares files, a download here, and
// the share sheet of a stand-in Web Share API); back on the menu the DAILY button stands, and
// "Open replay" plays the daily replay with its verified score over it.
//
// IAIDO_WEB_URL: the served build.

import {test, before, after} from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {buttonOnPage, openGame, tapButton} from './browser-support.mjs';

const url = process.env.IAIDO_WEB_URL;

let browser, page, problems;
let shared;  // the shared (downloaded) replay's path

before(async () => {
  assert.ok(url, 'IAIDO_WEB_URL is not set (run tools/web-test.sh)');
  // The day's run at once that nobody plays: the first enemy ends it, with no revive offered.
  ({browser, page, problems} = await openGame(url, '?daily&probe'));
});

after(async () => {
  if (browser) await browser.close();
});

const tap = (name) => tapButton(page, name);

test('Share on the daily results hands on the daily replay', async () => {
  await page.waitForFunction(() => Module.iaidoButtons && Module.iaidoButtons.ShareDaily, null, {timeout: 60000});
  const download = page.waitForEvent('download', {timeout: 10000});
  await tap('ShareDaily');
  const way = await page.waitForFunction(() => Module.iaidoShareWay, null, {timeout: 10000});
  // Headless Chromium shares no files: the download is what a player's browser falls back to.
  assert.equal(await way.jsonValue(), 'download');
  const file = await download;
  assert.equal(file.suggestedFilename(), 'replay-daily.rpl');
  shared = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'iaido-daily-')), 'replay-daily.rpl');
  await file.saveAs(shared);
  assert.equal(fs.readFileSync(shared).subarray(0, 8).toString('latin1'), 'IAIDORPL');
});

test('the menu plays a daily replay with its verified score over it', async () => {
  assert.ok(shared, 'no replay was shared');
  await tap('CloseDailyResults');
  await page.waitForFunction(() => Module.iaidoButtons && Module.iaidoButtons.StartDaily, null, {timeout: 20000});
  const chooser = page.waitForEvent('filechooser', {timeout: 10000});
  await tap('OpenReplay');
  await (await chooser).setFiles(shared);
  await page.waitForFunction(() => Module.iaidoWatching === true, null, {timeout: 30000});
  const caption = await page.evaluate(() => Module.iaidoWatchCaption);
  assert.match(caption, /^Verified: [0-9,]+ LP on \d{4}-\d\d-\d\d$/);
  await page.keyboard.press('Escape');
  await page.waitForFunction(() => Module.iaidoWatching === false, null, {timeout: 10000});
  assert.deepEqual(problems, []);
});

test('where the browser shares files, Share hands the replay to the share sheet', async () => {
  // A stand-in share sheet that takes files and notes what it was given.
  const shareSheet = () => {
    navigator.canShare = (data) => !!(data && data.files && data.files.length === 1);
    navigator.share = async (data) => {
      const f = data.files[0];
      const head = new Uint8Array(await f.slice(0, 8).arrayBuffer());
      window.iaidoSheet = {name: f.name, size: f.size, head: String.fromCharCode(...head)};
    };
  };
  const sharing = await openGame(url, '?daily&probe', shareSheet);
  try {
    const p = sharing.page;
    await p.waitForFunction(() => Module.iaidoButtons && Module.iaidoButtons.ShareDaily, null, {timeout: 60000});
    const at = await buttonOnPage(p, 'ShareDaily');
    await p.touchscreen.tap(at.x, at.y);
    const sheet = await p.waitForFunction(() => window.iaidoSheet, null, {timeout: 10000});
    const got = await sheet.jsonValue();
    assert.equal(got.name, 'replay-daily.rpl');
    assert.equal(got.head, 'IAIDORPL');
    assert.ok(got.size > 100, `a replay of ${got.size} bytes`);
    assert.equal(await p.evaluate(() => Module.iaidoShareWay), 'share');
    assert.equal(await p.evaluate(() => Module.iaidoDownloads | 0), 0, 'nothing was downloaded besides');
    assert.deepEqual(sharing.problems, []);
  } finally {
    await sharing.browser.close();
  }
});
