// A player's way in: the page loads, the first tap passes the loading card, and a tap on PLAY
// (found where the game drew it) starts a run.
//
// IAIDO_WEB_URL: the served build.

import {test, before, after} from 'node:test';
import assert from 'node:assert/strict';
import {buttonOnPage, openGame, phone} from './browser-support.mjs';

const url = process.env.IAIDO_WEB_URL;
const {width, height} = phone;

let browser, page, problems;

before(async () => {
  assert.ok(url, 'IAIDO_WEB_URL is not set (run tools/web-test.sh)');
  ({browser, page, problems} = await openGame(url, '?skip-tutorials&probe'));
});

after(async () => {
  if (browser) await browser.close();
});


test('a tap on PLAY starts a run', async () => {
  await page.waitForFunction(() => Module.iaidoButtons && Module.iaidoButtons.GameStart, null, {timeout: 20000});
  const battle = () => page.evaluate(() => window.Module.iaidoBattle || {running: false});
  assert.equal((await battle()).running, false, 'a run started before PLAY was pressed');
  const play = await buttonOnPage(page, 'GameStart');
  assert.ok(play.x > 0 && play.x < width && play.y > 0 && play.y < height, `PLAY is off the page: ${JSON.stringify(play)}`);
  await page.touchscreen.tap(play.x, play.y);
  await page.waitForFunction(() => Module.iaidoBattle && Module.iaidoBattle.running, null, {timeout: 10000});
  assert.equal(await buttonOnPage(page, 'GameStart'), null, 'the menu is still up');
  assert.deepEqual(problems, []);
});
