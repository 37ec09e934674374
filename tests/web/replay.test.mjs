// Replays in the browser: a run that ends offers "Save replay" (a download of the kept file) and
// Watch (the run played again in the page, with its REPLAY mark, and back to the menu after);
// the menu's "Open replay" plays a chosen file, and refuses one that is no replay with a notice.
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
let saved;  // the downloaded replay's path

before(async () => {
  assert.ok(url, 'IAIDO_WEB_URL is not set (run tools/web-test.sh)');
  // A run at once that nobody plays: the first enemy ends it.
  ({browser, page, problems} = await openGame(url, '?battle&skip-tutorials&probe'));
});

after(async () => {
  if (browser) await browser.close();
});

const tap = (name) => tapButton(page, name);

test('the results screen saves the run as a replay file', async () => {
  await page.waitForFunction(() => Module.iaidoButtons && Module.iaidoButtons.SaveReplay, null, {timeout: 40000});
  assert.ok(await buttonOnPage(page, 'WatchReplay'), 'Watch is not offered beside Save replay');
  const download = page.waitForEvent('download', {timeout: 10000});
  await tap('SaveReplay');
  const file = await download;
  assert.equal(file.suggestedFilename(), 'replay-last.rpl');
  saved = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'iaido-replay-')), 'replay-last.rpl');
  await file.saveAs(saved);
  const bytes = fs.readFileSync(saved);
  assert.equal(bytes.subarray(0, 8).toString('latin1'), 'IAIDORPL');
});

test('Watch plays the run in the page and comes back to the menu', async () => {
  await tap('WatchReplay');
  await page.waitForFunction(() => Module.iaidoWatching === true, null, {timeout: 10000});
  // The recorded run plays again: its battle runs and ends as it did.
  await page.waitForFunction(() => Module.iaidoBattle && Module.iaidoBattle.running, null, {timeout: 20000});
  await page.waitForFunction(() => Module.iaidoBattle && !Module.iaidoBattle.alive, null, {timeout: 40000});
  await page.keyboard.press('Escape');  // the back key leaves
  await page.waitForFunction(() => Module.iaidoWatching === false, null, {timeout: 10000});
  await page.waitForFunction(() => Module.iaidoButtons && Module.iaidoButtons.GameStart, null, {timeout: 20000});
});

test('the menu opens a chosen replay file and refuses what is no replay', async () => {
  assert.ok(saved, 'no replay was saved');
  const notReplay = path.join(path.dirname(saved), 'notes.rpl');
  fs.writeFileSync(notReplay, 'hello');
  let chooser = page.waitForEvent('filechooser', {timeout: 10000});
  await tap('OpenReplay');
  await (await chooser).setFiles(notReplay);
  await page.waitForFunction(() => /not a replay/.test(Module.iaidoNotice || ''), null, {timeout: 10000});
  assert.equal(await page.evaluate(() => Module.iaidoWatching), false);

  chooser = page.waitForEvent('filechooser', {timeout: 10000});
  await tap('OpenReplay');
  await (await chooser).setFiles(saved);
  await page.waitForFunction(() => Module.iaidoWatching === true, null, {timeout: 10000});
  await page.keyboard.press('Escape');
  await page.waitForFunction(() => Module.iaidoWatching === false, null, {timeout: 10000});
  const errors = problems.filter((p) => !/not a replay/.test(p));
  assert.deepEqual(errors, []);
});
