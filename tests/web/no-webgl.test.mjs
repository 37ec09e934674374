// A browser that cannot give the canvas WebGL2 gets a plain sentence on the loading card, not a
// page that loads forever.

import {test} from 'node:test';
import assert from 'node:assert/strict';
import {launchPhone} from './browser-support.mjs';

const url = process.env.IAIDO_WEB_URL;

test('without WebGL2 the loading card says why the game cannot start', async () => {
  assert.ok(url, 'IAIDO_WEB_URL is not set (run tools/web-test.sh)');
  const browser = await launchPhone(['--disable-webgl2']);
  try {
    const page = browser.context.pages()[0] || await browser.context.newPage();
    await page.goto(url, {waitUntil: 'load'});
    await page.waitForFunction(() => /WebGL2/.test(document.getElementById('message').textContent), null,
                               {timeout: 60000});
    assert.equal(await page.isVisible('#cover'), true);
    assert.equal(await page.evaluate(() => window.Module.iaidoReady), false);
  } finally {
    await browser.close();
  }
});
