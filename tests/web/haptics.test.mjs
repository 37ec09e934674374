// Haptics in the browser: a kill buzzes through the page's vibration call when haptics are on,
// and nothing buzzes once the player has turned them off. The call is stubbed in the page.
//
// IAIDO_WEB_URL: the served build.

import {test, before, after} from 'node:test';
import assert from 'node:assert/strict';
import {launchPhone, phone, strikeUntilKills, writeDataFile} from './browser-support.mjs';

const url = process.env.IAIDO_WEB_URL;
let browser, page, cdp;

async function start() {
  await page.waitForFunction(() => window.Module && Module.iaidoReady === true, null, {timeout: 90000});
  await page.touchscreen.tap(phone.width / 2, phone.height / 2);
  await page.waitForFunction(() => Module.iaidoStarted === true, null, {timeout: 5000});
}

before(async () => {
  assert.ok(url, 'IAIDO_WEB_URL is not set (run tools/web-test.sh)');
  browser = await launchPhone();
  await browser.context.addInitScript(() => {
    window.iaidoBuzzes = [];
    Object.defineProperty(navigator, 'vibrate', {
      configurable: true,
      value: (ms) => { window.iaidoBuzzes.push(ms); return true; },
    });
  });
  page = browser.context.pages()[0] || await browser.context.newPage();
  cdp = await browser.context.newCDPSession(page);
});

after(async () => {
  if (browser) await browser.close();
});

test('a kill buzzes when haptics are on', async () => {
  await page.goto(new URL('?battle&skip-tutorials&probe', url).href, {waitUntil: 'load'});
  await start();
  const state = await strikeUntilKills(page, cdp, 1);
  assert.ok(state.kills >= 1, 'no kill to feel');
  const buzzes = await page.evaluate(() => window.iaidoBuzzes);
  assert.ok(buzzes.length >= 1 && buzzes.every((ms) => ms > 0), `buzzes: ${JSON.stringify(buzzes)}`);
});

test('nothing buzzes with haptics off', async () => {
  await writeDataFile(page, '/data/settings.json', '{"haptics": false}');
  await page.reload({waitUntil: 'load'});
  await start();
  const state = await strikeUntilKills(page, cdp, 1);
  assert.ok(state.kills >= 1, 'no kill to feel');
  assert.deepEqual(await page.evaluate(() => window.iaidoBuzzes), []);
});
