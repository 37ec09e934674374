// The web app installed on a phone: the service worker keeps the build for offline play, a new
// build replaces the old copy only when the player taps its notice, the saves in IndexedDB
// outlive it, and the manifest says what the home screen needs.
//
// The test serves its own copy of the build (IAIDO_WEB_SITE, default build/web/site), so it can
// take the network away and deploy a newer build.

import {test, before, after} from 'node:test';
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {launchPhone, phone, writeDataFile} from './browser-support.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '..', '..');
const site = process.env.IAIDO_WEB_SITE || path.join(root, 'build', 'web', 'site');

let copy, server, port, browser, page;

async function freePort() {
  return new Promise((resolve) => {
    const s = net.createServer();
    s.listen(0, '127.0.0.1', () => {
      const p = s.address().port;
      s.close(() => resolve(p));
    });
  });
}

const types = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
               '.webmanifest': 'application/manifest+json', '.png': 'image/png'};

// The build's files as a plain static server would send them.
async function serve() {
  server = http.createServer((req, res) => {
    let name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    if (name.endsWith('/')) name += 'index.html';
    const file = path.join(copy, path.normalize(name));
    if (!file.startsWith(copy) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404);
      res.end();
      return;
    }
    const body = fs.readFileSync(file);
    res.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                        'Content-Length': body.length, 'Cache-Control': 'no-cache'});
    res.end(body);
  });
  await new Promise((resolve) => server.listen(port, '127.0.0.1', resolve));
}

function stopServing() {
  if (!server) return;
  server.closeAllConnections();
  server.close();
  server = null;
}

const origin = () => `http://127.0.0.1:${port}/`;

async function waitReady() {
  await page.waitForFunction(() => window.Module && Module.iaidoReady === true, null, {timeout: 90000});
}

async function cacheNames() {
  return page.evaluate(() => caches.keys());
}

before(async () => {
  assert.ok(fs.existsSync(path.join(site, 'sw.js')), `no build with a service worker in ${site}`);
  copy = fs.mkdtempSync(path.join(os.tmpdir(), 'iaido-site-'));
  fs.cpSync(site, copy, {recursive: true});
  port = await freePort();
  await serve();
  browser = await launchPhone();
  page = browser.context.pages()[0] || await browser.context.newPage();
});

after(async () => {
  stopServing();
  if (browser) await browser.close();
  if (copy) fs.rmSync(copy, {recursive: true, force: true});
});

test('the manifest names the game, its icons, portrait, its colours and full screen', async () => {
  await page.goto(origin(), {waitUntil: 'load'});
  const href = await page.evaluate(() => document.querySelector('link[rel="manifest"]').href);
  const manifest = await (await fetch(href)).json();
  assert.equal(manifest.name, 'Iaido');
  assert.equal(manifest.orientation, 'portrait');
  assert.match(manifest.theme_color, /^#[0-9a-f]{6}$/i);
  assert.ok(['fullscreen', 'standalone'].includes(manifest.display), manifest.display);
  const sizes = manifest.icons.map((i) => i.sizes);
  assert.ok(sizes.includes('192x192') && sizes.includes('512x512'), sizes.join(' '));
  for (const icon of manifest.icons) {
    const r = await fetch(new URL(icon.src, href));
    assert.equal(r.status, 200, icon.src);
    const bytes = Buffer.from(await r.arrayBuffer());
    assert.equal(bytes.subarray(1, 4).toString(), 'PNG', `${icon.src} is not a PNG`);
    const [w, h] = icon.sizes.split('x').map(Number);
    assert.deepEqual([bytes.readUInt32BE(16), bytes.readUInt32BE(20)], [w, h], `${icon.src} is not ${icon.sizes}`);
  }
});

test('once loaded, the game starts with the network gone', async () => {
  await page.goto(origin() + '?skip-tutorials&probe', {waitUntil: 'load'});
  await waitReady();
  // Installed and active: its cache holds the build. (This first page may stay uncontrolled; the
  // next load goes through the worker.)
  await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
  const names = await cacheNames();
  assert.equal(names.filter((n) => n.startsWith('iaido-')).length, 1, names.join(' '));
  // Something of the player's in the data folder, persisted to IndexedDB.
  await writeDataFile(page, '/data/keepsake.txt', 'first visit');

  stopServing();
  await browser.context.setOffline(true);
  await page.reload({waitUntil: 'load'});
  await waitReady();
  await page.touchscreen.tap(phone.width / 2, phone.height / 2);
  await page.waitForFunction(() => Module.iaidoButtons && Module.iaidoButtons.GameStart, null, {timeout: 20000});
  assert.ok(await page.evaluate(() => navigator.serviceWorker.controller !== null), 'the offline page was not served by the worker');
  assert.equal(await page.evaluate(() => Module.iaidoFs.readFile('/data/keepsake.txt', {encoding: 'utf8'})),
               'first visit');
  await browser.context.setOffline(false);
  await serve();
});

test('a new build replaces the old copy on the player\'s tap and the saves stay', async () => {
  const oldNames = await cacheNames();
  // A newer build: a changed page, its service worker rewritten for it.
  const index = path.join(copy, 'index.html');
  fs.writeFileSync(index, fs.readFileSync(index, 'utf8').replace('</body>', '<!-- next build -->\n</body>'));
  execFileSync('python3', [path.join(root, 'tools', 'web-sw.py'), copy]);
  await page.evaluate(() => Module.iaidoServiceWorker.update());
  await page.waitForFunction(() => Module.iaidoUpdateReady === true, null, {timeout: 30000, polling: 100});
  const notice = page.locator('#update');
  assert.match(await notice.innerText(), /a new version is ready/);
  const both = await cacheNames();
  assert.ok(oldNames.every((n) => both.includes(n)) && both.length === oldNames.length + 1,
            `while the new build waits both copies are kept: ${both.join(' ')}`);
  assert.equal(await page.evaluate(() => document.documentElement.innerHTML.includes('next build')), false,
               'the page changed before the player tapped');

  await Promise.all([page.waitForNavigation({waitUntil: 'load'}), notice.tap()]);
  await waitReady();
  assert.ok(await page.evaluate(() => document.documentElement.innerHTML.includes('next build')), 'still the old page');
  const names = await cacheNames();
  assert.equal(names.filter((n) => n.startsWith('iaido-')).length, 1, names.join(' '));
  assert.ok(!oldNames.includes(names[0]), 'the old copy is still the one kept');
  assert.equal(await page.evaluate(() => Module.iaidoFs.readFile('/data/keepsake.txt', {encoding: 'utf8'})),
               'first visit');
});
