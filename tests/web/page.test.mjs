// The page as a phone player meets it, at the screens players have (390x844 at DPR 3, 360x740 at
// DPR 2, 820x1180): a save survives the page going away at once, a swipe that starts on the bars
// around the game strikes, the load is quiet, no long press opens a menu, the update notice stays
// off the battle and off every control, and the game keeps inside the safe area.
//
// IAIDO_WEB_URL: the served build (tools/web-test.sh serves it).

import {test} from 'node:test';
import assert from 'node:assert/strict';
import {launchPhone} from './browser-support.mjs';

const url = process.env.IAIDO_WEB_URL;
const screens = {
  phone: {width: 390, height: 844, deviceScaleFactor: 3},
  small: {width: 360, height: 740, deviceScaleFactor: 2},
  tablet: {width: 820, height: 1180, deviceScaleFactor: 2},
};

// A fresh browser on the page (query), loaded to its "tap to play" card. Console warnings and
// errors and page errors are collected from the start.
async function open(device, query, extraArgs = []) {
  const browser = await launchPhone(extraArgs, device);
  const page = browser.context.pages()[0] || await browser.context.newPage();
  const messages = [];
  page.on('console', (m) => { if (m.type() === 'warning' || m.type() === 'error') messages.push(`${m.type()}: ${m.text()}`); });
  page.on('pageerror', (e) => messages.push('page error: ' + e.message));
  await page.goto(new URL(query, url).href, {waitUntil: 'load'});
  // Waited for on the page's own card, not by calling into the page (which the browser would
  // count as the player's gesture).
  await page.waitForSelector('#cover.ready', {timeout: 90000});
  const cdp = await browser.context.newCDPSession(page);
  return {browser, page, cdp, messages};
}

async function tapToPlay(page, device) {
  await page.touchscreen.tap(device.width / 2, device.height / 2);
  await page.waitForFunction(() => Module.iaidoStarted === true, null, {timeout: 5000});
}

const rectOf = (page, selector) => page.evaluate((s) => {
  const r = document.querySelector(s).getBoundingClientRect();
  return {left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height};
}, selector);

async function drag(cdp, from, to, steps = 5) {
  const at = (t) => [{x: from[0] + (to[0] - from[0]) * t, y: from[1] + (to[1] - from[1]) * t, id: 0}];
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: at(0)});
  for (let i = 1; i <= steps; ++i) await cdp.send('Input.dispatchTouchEvent', {type: 'touchMove', touchPoints: at(i / steps)});
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
}

test('a run\'s saves are kept when the page goes away the moment they are written', async () => {
  assert.ok(url, 'IAIDO_WEB_URL is not set (run tools/web-test.sh)');
  const device = screens.phone;
  const {browser, page} = await open(device, '?battle&probe&skip-tutorials');
  try {
    // Every save file the game puts in place is noted (in the tab's session storage, which the
    // reload keeps); the profile's save reloads the page at once, before IndexedDB has it.
    await page.evaluate(() => {
      const fs = Module.iaidoFs;
      const rename = fs.rename;
      fs.rename = function (from, to) {
        const result = rename.apply(fs, arguments);
        if (/^\/data\/[^/.][^/]*\.ozk$/.test(to)) {
          const bytes = fs.readFile(to);
          let text = '';
          for (const b of bytes) text += String.fromCharCode(b);
          const saved = JSON.parse(sessionStorage.getItem('saved') || '{}');
          saved[to] = btoa(text);
          sessionStorage.setItem('saved', JSON.stringify(saved));
          if (to === '/data/profile.ozk' && Module.iaidoBattle && !Module.iaidoBattle.alive) location.reload();
        }
        return result;
      };
    });
    await tapToPlay(page, device);
    // No swipes: the samurai falls, the results count up and the profile is saved.
    await page.waitForFunction(() => Module.iaidoBattle && Module.iaidoBattle.running, null, {timeout: 20000});
    await page.evaluate(() => { window.beforeTheReload = true; });
    await page.waitForFunction(() => !window.beforeTheReload && window.Module && Module.iaidoReady === true, null,
                               {timeout: 150000, polling: 100});
    const {saved, now} = await page.evaluate(() => {
      const saved = JSON.parse(sessionStorage.getItem('saved') || '{}');
      const now = {};
      for (const name of Object.keys(saved)) {
        let text = '';
        for (const b of Module.iaidoFs.readFile(name)) text += String.fromCharCode(b);
        now[name] = btoa(text);
      }
      return {saved, now};
    });
    assert.ok(saved['/data/profile.ozk'], 'the run never saved the profile');
    assert.deepEqual(Object.keys(now).sort(), Object.keys(saved).sort());
    for (const name of Object.keys(saved)) assert.equal(now[name], saved[name], `${name} went back to an older save`);
  } finally {
    await browser.close();
  }
});

// Diagonal directions by code as the probe lists lanes: 1 up-right, 2 down-right, 3 down-left,
// 4 up-left (CSS y down).
const diagonal = {1: [1, -1], 2: [1, 1], 3: [-1, 1], 4: [-1, -1]};

for (const [name, device] of Object.entries(screens)) {
  test(`a swipe that starts on the bar around the game strikes (${name}, ${device.width}x${device.height})`, async () => {
    const {browser, page, cdp} = await open(device, '?battle&probe&skip-tutorials');
    try {
      await tapToPlay(page, device);
      const game = await rectOf(page, '#canvas');
      const barAbove = game.top > 1;
      assert.ok(barAbove || game.left > 1, 'no bar around the game at this size');
      // A loaded machine may let an enemy through before a strike lands: then a new run.
      let struck = false;
      for (let run = 0; run < 3 && !struck; ++run) {
        if (run > 0) {
          await page.reload({waitUntil: 'load'});
          await page.waitForSelector('#cover.ready', {timeout: 90000});
          await tapToPlay(page, device);
        }
        await page.waitForFunction(() => Module.iaidoBattle && Module.iaidoBattle.running, null, {timeout: 20000});
        const deadline = Date.now() + 60000;
        while (!struck && Date.now() < deadline) {
          const b = await page.evaluate(() => Module.iaidoBattle);
          if (!b.alive) break;
          const lane = b.lanes.findIndex((k, i) => (k === 2 || k === 3) && b.killable[i]);
          if (lane < 0) {
            await page.waitForTimeout(10);
            continue;
          }
          // 160 px along the diagonal, from the middle of the bar the swipe heads away from.
          const [dx, dy] = diagonal[lane + 1];
          const cx = (game.left + game.right) / 2, cy = (game.top + game.bottom) / 2;
          const from = barAbove ? [cx - dx * 56, dy < 0 ? (game.bottom + device.height) / 2 : game.top / 2]
                                : [dx > 0 ? game.left / 2 : (game.right + device.width) / 2, cy - dy * 56];
          assert.ok(from[1] < game.top || from[1] > game.bottom || from[0] < game.left || from[0] > game.right,
                    'the swipe must start off the game');
          await drag(cdp, from, [from[0] + dx * 113, from[1] + dy * 113]);
          struck = await page.waitForFunction((k) => Module.iaidoBattle.kills > k, b.kills, {timeout: 3000})
            .then(() => true, () => false);
        }
      }
      assert.ok(struck, 'no swipe from the bar killed an enemy in three runs');
    } finally {
      await browser.close();
    }
  });
}

// The browser's own software GL warns about read-backs on its default path; the path a phone's
// GPU takes (ANGLE) does not, so the page is judged on that one. Nothing calls into the page until
// the tap: the browser counts such calls as the player's gesture, and sound refused before a
// gesture is what is looked for.
test('the page loads and starts with no warning or error in the console', async () => {
  const device = screens.phone;
  const browser = await launchPhone(['--use-angle=swiftshader', '--enable-unsafe-swiftshader'], device);
  try {
    const page = browser.context.pages()[0] || await browser.context.newPage();
    const messages = [];
    page.on('console', (m) => { if (m.type() === 'warning' || m.type() === 'error') messages.push(`${m.type()}: ${m.text()}`); });
    page.on('pageerror', (e) => messages.push('page error: ' + e.message));
    const started = page.waitForEvent('console', {predicate: (m) => /^\[info\] web: /.test(m.text()), timeout: 90000});
    await page.goto(new URL('?probe', url).href, {waitUntil: 'load'});
    await started;
    await page.waitForTimeout(2000);  // the first frames, the sound device's start and so on
    await page.touchscreen.tap(device.width / 2, device.height / 2);
    await page.waitForFunction(() => Module.iaidoStarted && Module.iaidoButtons && Module.iaidoButtons.GameStart, null,
                               {timeout: 20000});
    await page.waitForFunction(() => Module.iaidoAudioState() === 'running', null, {timeout: 5000});
    assert.deepEqual(messages, []);
  } finally {
    await browser.close();
  }
});

test('no long press or right click opens a menu anywhere on the page, and zooming stays off', async () => {
  const device = screens.small;
  const {browser, page} = await open(device, '?probe');
  try {
    const menus = async (selectors) => page.evaluate((list) => list.map((s) => {
      const el = document.querySelector(s);
      const r = el.getBoundingClientRect();
      const e = new MouseEvent('contextmenu', {bubbles: true, cancelable: true, clientX: r.left + 2, clientY: r.top + 2});
      el.dispatchEvent(e);
      return [s, e.defaultPrevented];
    }), selectors);
    const open = (list) => list.filter(([, prevented]) => !prevented).map(([s]) => s);
    assert.deepEqual(open(await menus(['#cover img', '#message', '#cover', 'body'])), [], 'on the loading card');
    await tapToPlay(page, device);
    assert.deepEqual(open(await menus(['#canvas', '#stage', 'body', 'html'])), [], 'on the game and its bars');
    const style = await page.evaluate(() => {
      const of = (s) => getComputedStyle(document.querySelector(s));
      return {touch: ['html', 'body', '#stage', '#canvas', '#cover img'].map((s) => of(s).touchAction),
              callout: of('#cover img').webkitTouchCallout, select: of('body').userSelect,
              viewport: document.querySelector('meta[name=viewport]').content};
    });
    assert.deepEqual(style.touch, ['none', 'none', 'none', 'none', 'none']);
    assert.equal(style.select, 'none');
    assert.doesNotMatch(style.viewport, /user-scalable\s*=\s*no|maximum-scale/, 'the viewport must not forbid zooming');
  } finally {
    await browser.close();
  }
});

const overlaps = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;

async function noticeRect(page) {
  return page.evaluate(() => {
    const el = document.getElementById('update');
    if (getComputedStyle(el).display === 'none') return null;
    const r = el.getBoundingClientRect();
    return {left: r.left, top: r.top, right: r.right, bottom: r.bottom};
  });
}

// The game's controls on the page, from the rectangles it publishes while an update waits.
async function controls(page) {
  return page.evaluate(() => {
    const c = document.getElementById('canvas').getBoundingClientRect();
    return Module.iaidoMenuRoom.controls.map(([x, y, w, h]) => ({left: c.left + x * c.width, top: c.top + y * c.height,
                                                                  right: c.left + (x + w) * c.width,
                                                                  bottom: c.top + (y + h) * c.height}));
  });
}

const landscape = {width: 844, height: 390, deviceScaleFactor: 3};
for (const [name, device] of [...Object.entries(screens), ['landscape', landscape]]) {
  test(`the update notice shows on the menu only, over no control, never in a battle (${name})`, async () => {
    const {browser, page, cdp} = await open(device, '?probe&skip-tutorials');
    try {
      await tapToPlay(page, device);
      await page.waitForFunction(() => Module.iaidoButtons && Module.iaidoButtons.GameStart, null, {timeout: 20000});
      // A new build waiting, as the service worker would report it.
      await page.evaluate(() => { window.takeOvers = 0; Module.iaidoOfferUpdate({postMessage: () => window.takeOvers++}); });
      await page.waitForFunction(() => Module.iaidoMenuRoom && Module.iaidoMenuRoom.onMenu, null, {timeout: 5000});
      const notice = await noticeRect(page);
      assert.ok(notice, 'no notice on the menu');
      const area = {left: 0, top: 0, right: device.width, bottom: device.height};
      assert.ok(notice.left >= area.left && notice.right <= area.right && notice.top >= area.top &&
                notice.bottom <= area.bottom, `the notice leaves the screen: ${JSON.stringify(notice)}`);
      const hit = (await controls(page)).filter((c) => overlaps(c, notice));
      assert.deepEqual(hit, [], 'the notice covers a control');

      // PLAY: the notice goes for the whole run.
      const play = await page.evaluate(() => {
        const b = Module.iaidoButtons.GameStart;
        const r = document.getElementById('canvas').getBoundingClientRect();
        return [r.left + b.x * r.width, r.top + b.y * r.height];
      });
      await drag(cdp, play, play, 1);
      await page.waitForFunction(() => Module.iaidoBattle && Module.iaidoBattle.running, null, {timeout: 20000});
      for (let i = 0; i < 20; ++i) {
        assert.equal(await noticeRect(page), null, 'the update notice showed during a battle');
        await page.waitForTimeout(50);
      }
      assert.equal(await page.evaluate(() => window.takeOvers), 0);
    } finally {
      await browser.close();
    }
  });
}

// Landscape on a phone with a home indicator: the game and the notices stay clear of it.
test('the game keeps inside the safe area in both orientations', async () => {
  for (const [device, insets] of [[{width: 390, height: 844, deviceScaleFactor: 3}, {top: 47, right: 0, bottom: 34, left: 0}],
                                  [{width: 844, height: 390, deviceScaleFactor: 3}, {top: 0, right: 47, bottom: 21, left: 47}]]) {
    const browser = await launchPhone([], device);
    try {
      const page = browser.context.pages()[0] || await browser.context.newPage();
      const cdp = await browser.context.newCDPSession(page);
      await cdp.send('Emulation.setSafeAreaInsetsOverride', {insets});
      await page.goto(new URL('?probe', url).href, {waitUntil: 'load'});
      await page.waitForFunction(() => window.Module && Module.iaidoReady === true, null, {timeout: 90000});
      await page.touchscreen.tap(device.width / 2, device.height / 2);
      const safe = {left: insets.left, top: insets.top, right: device.width - insets.right, bottom: device.height - insets.bottom};
      const game = await rectOf(page, '#canvas');
      const where = `${device.width}x${device.height}: game ${JSON.stringify(game)}, safe ${JSON.stringify(safe)}`;
      assert.ok(game.left >= safe.left - 0.5 && game.right <= safe.right + 0.5 && game.top >= safe.top - 0.5 &&
                game.bottom <= safe.bottom + 0.5, where);
      assert.ok(Math.min(game.bottom, safe.bottom) - game.top > 0.98 * (safe.bottom - safe.top) ||
                game.right - game.left > 0.98 * (safe.right - safe.left), `the game does not fill the safe area: ${where}`);
      await page.evaluate(() => Module.iaidoShowNotice('a notice'));
      const notice = await rectOf(page, '#notice');
      assert.ok(notice.top >= safe.top && notice.bottom <= safe.bottom, `notice ${JSON.stringify(notice)}: ${where}`);
    } finally {
      await browser.close();
    }
  }
});
