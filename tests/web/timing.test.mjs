// How long the browser build takes, for the benchmark output (no timed assertions: a loaded
// machine must not fail the suite). With a cold cache (a fresh browser profile, the page never
// loaded): navigation to the first frame, navigation to the menu being interactive (the "Tap to
// play" card takes a tap and the menu has drawn PLAY under it), and the longest main-thread task
// after the first frame over the first five seconds. With a warm cache (the page loaded once
// before): navigation to the first frame, navigation to the game taking a tap (the page's "Tap to
// play" card over the first screen), and the frame time of a battle.
// The figures go to the test's output and to IAIDO_WEB_OUT/web-timings.txt, which
// tools/run-benchmarks.sh prints beside its goal.
//
// IAIDO_WEB_URL: the served build. IAIDO_WEB_OUT: where the figures go.

import {test, before, after} from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {launchPhone, phone} from './browser-support.mjs';

const url = process.env.IAIDO_WEB_URL;
const outDir = process.env.IAIDO_WEB_OUT || os.tmpdir();

let browser, page;
const lines = [];

before(async () => {
  assert.ok(url, 'IAIDO_WEB_URL is not set (run tools/web-test.sh)');
});

after(async () => {
  if (browser) await browser.close();
});

// Milliseconds from the start of navigation until the page's condition holds, read in the page's
// own clock (performance.now() counts from navigation start).
async function pageTimeUntil(condition, on = page) {
  await on.waitForFunction(condition, null, {timeout: 90000, polling: 'raf'});
  return on.evaluate(() => performance.now());
}

function report(more) {
  for (const l of more) console.log(l);
  lines.push(...more);
  fs.mkdirSync(outDir, {recursive: true});
  fs.writeFileSync(path.join(outDir, 'web-timings.txt'), lines.join('\n') + '\n');
}

// Every long main-thread task the page runs, from before its own scripts: [startTime, duration].
function watchLongTasks() {
  window.iaidoLongTasks = [];
  try {
    new PerformanceObserver((list) => {
      for (const e of list.getEntries()) window.iaidoLongTasks.push([e.startTime, e.duration]);
    }).observe({type: 'longtask', buffered: true});
  } catch {
    window.iaidoLongTasks = null;  // this browser does not report long tasks
  }
}

// Runs first, in its own fresh profile, so nothing of the page is cached yet.
test('the figures of a cold start', async () => {
  const cold = await launchPhone();
  try {
    await cold.context.addInitScript(watchLongTasks);
    const coldPage = cold.context.pages()[0] || await cold.context.newPage();
    await coldPage.goto(new URL('?skip-tutorials&probe', url).href, {waitUntil: 'commit'});
    const firstFrameMs = await pageTimeUntil(() => window.Module && (Module.iaidoFrames | 0) >= 1, coldPage);
    // The menu is up and a tap would be taken: the card is ready for its tap and PLAY is drawn.
    const menuMs = await pageTimeUntil(
        () => window.Module && Module.iaidoReady === true && Module.iaidoButtons && Module.iaidoButtons.GameStart,
        coldPage);
    const until = firstFrameMs + 5000;
    await coldPage.waitForFunction((t) => performance.now() >= t, until, {timeout: 30000});
    const tasks = await coldPage.evaluate(() => window.iaidoLongTasks);
    let longest = 'not reported by this browser';
    if (tasks) {
      const after = tasks.filter(([start]) => start >= firstFrameMs && start <= until);
      const ms = after.reduce((m, [, d]) => Math.max(m, d), 0);
      longest = after.length ? `${ms.toFixed(0)} ms (${after.length} over 50 ms)` : 'under 50 ms (none longer)';
    }
    report([
      `browser, cold cache: navigation to first frame ${firstFrameMs.toFixed(0)} ms (goal <= 300)`,
      `browser, cold cache: navigation to the menu interactive (Tap to play card ready, PLAY drawn) ${menuMs.toFixed(0)} ms (goal <= 600)`,
      `browser, cold cache: longest task in the 5 s after the first frame ${longest} (goal <= 50 ms)`,
    ]);
  } finally {
    await cold.close();
  }
});

test('the figures of a warm start and of a battle frame', async () => {
  browser = await launchPhone();
  page = browser.context.pages()[0] || await browser.context.newPage();
  // The first load fills the cache; the second is the one measured.
  await page.goto(new URL('?battle&skip-tutorials&probe', url).href, {waitUntil: 'load'});
  await page.waitForFunction(() => window.Module && Module.iaidoReady === true, null, {timeout: 90000});

  await page.goto(new URL('?battle&skip-tutorials&probe', url).href, {waitUntil: 'commit'});
  const firstFrameMs = await pageTimeUntil(() => window.Module && (Module.iaidoFrames | 0) >= 1);
  const tapReadyMs = await pageTimeUntil(() => window.Module && Module.iaidoReady === true);
  await page.touchscreen.tap(phone.width / 2, phone.height / 2);
  await page.waitForFunction(() => Module.iaidoStarted === true, null, {timeout: 5000});
  const tappedMs = await page.evaluate(() => performance.now());

  // Battle frames: the game's own frame counter over two seconds of play.
  await page.waitForFunction(() => Module.iaidoBattle && Module.iaidoBattle.running, null, {timeout: 20000});
  const sample = await page.evaluate(() => new Promise((resolve) => {
    const f0 = Module.iaidoFrames, t0 = performance.now();
    setTimeout(() => resolve({frames: Module.iaidoFrames - f0, ms: performance.now() - t0}), 2000);
  }));
  assert.ok(sample.frames > 0, 'no battle frame ran in two seconds');
  const frameMs = sample.ms / sample.frames;

  report([
    `browser, warm cache: navigation to first frame ${firstFrameMs.toFixed(0)} ms`,
    `browser, warm cache: navigation to the game taking a tap (its Tap to play card) ${tapReadyMs.toFixed(0)} ms (goal <= 1500), tap taken at ${tappedMs.toFixed(0)} ms`,
    `browser battle: ${sample.frames} frames in ${sample.ms.toFixed(0)} ms, ${frameMs.toFixed(2)} ms per frame (the interval the browser paces frames at; longer means frames were missed)`,
  ]);
});
