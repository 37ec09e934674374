// A phone's first visit downloads the game once: the page's files, then the service worker's
// offline copy of them taken from what the page already has. Served by the project's own server
// (tools/web-serve.py), which also sends the precompressed copies and the cache headers a host
// should send.
//
// IAIDO_WEB_SITE: the built site (default build/web/site).

import {test, before, after} from 'node:test';
import assert from 'node:assert/strict';
import {spawn} from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {launchPhone} from './browser-support.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '..', '..');
const site = process.env.IAIDO_WEB_SITE || path.join(root, 'build', 'web', 'site');

let server, log, origin;

async function freePort() {
  return new Promise((resolve) => {
    const s = net.createServer();
    s.listen(0, '127.0.0.1', () => {
      const p = s.address().port;
      s.close(() => resolve(p));
    });
  });
}

// Requests the server has answered so far, by path: {path: [status, ...]}.
function requests() {
  const seen = {};
  for (const line of fs.readFileSync(log, 'utf8').split('\n')) {
    const m = /"GET ([^ ?]+)[^"]* HTTP\/[0-9.]+" (\d+)/.exec(line);
    if (m) (seen[m[1]] = seen[m[1]] || []).push(Number(m[2]));
  }
  return seen;
}

before(async () => {
  assert.ok(fs.existsSync(path.join(site, 'sw.js')), `no build with a service worker in ${site}`);
  log = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'iaido-serve-')), 'requests.log');
  fs.writeFileSync(log, '');
  const port = await freePort();
  server = spawn('python3', [path.join(root, 'tools', 'web-serve.py'), site, '127.0.0.1', String(port), '--log', log],
                 {stdio: 'ignore'});
  origin = `http://127.0.0.1:${port}/`;
  for (let i = 0; i < 100; ++i) {
    try {
      await fetch(origin, {method: 'HEAD'});
      return;
    } catch {
      await new Promise((r) => setTimeout(r, 100));
    }
  }
  throw new Error('tools/web-serve.py did not start');
});

after(() => {
  if (server) server.kill();
  fs.rmSync(path.dirname(log), {recursive: true, force: true});
});

test('the server sends precompressed files, immutable content-named files and a revalidated page', async () => {
  const page = await fetch(origin, {headers: {'Accept-Encoding': 'br, gzip'}});
  assert.equal(page.headers.get('cache-control'), 'no-cache');
  assert.ok(page.headers.get('etag'));
  const html = await page.text();  // fetch undoes the encoding
  const wasm = /"index\.wasm": "([^"]+)"/.exec(html)?.[1];
  assert.match(wasm || '', /^index\.[0-9a-f]{12}\.wasm$/, 'the page names no content-named wasm');
  const cases = [
    ['br, gzip', 'br'], ['gzip', 'gzip'], ['identity', null],
  ];
  for (const [accept, encoding] of cases) {
    const r = await fetch(new URL(wasm, origin), {headers: {'Accept-Encoding': accept}});
    assert.equal(r.status, 200);
    assert.equal(r.headers.get('content-encoding'), encoding, `Accept-Encoding: ${accept}`);
    assert.equal(r.headers.get('content-type'), 'application/wasm');
    assert.equal(r.headers.get('cache-control'), 'public, max-age=31536000, immutable');
    assert.deepEqual(Buffer.from(await r.arrayBuffer()), fs.readFileSync(path.join(site, wasm)), accept);
  }
  for (const name of ['sw.js', 'manifest.webmanifest']) {
    assert.equal((await fetch(new URL(name, origin))).headers.get('cache-control'), 'no-cache', name);
  }
  const again = await fetch(origin, {headers: {'If-None-Match': page.headers.get('etag'), 'Accept-Encoding': 'br, gzip'}});
  assert.equal(again.status, 304);
  assert.equal((await fetch(new URL('index.html.br', origin))).status, 404, 'the compressed copies are not pages');
});

test('a first visit fetches each file once, the offline copy included', async () => {
  fs.writeFileSync(log, '');
  const browser = await launchPhone([], {width: 390, height: 844, deviceScaleFactor: 3});
  try {
    const page = browser.context.pages()[0] || await browser.context.newPage();
    await page.goto(origin, {waitUntil: 'load'});
    await page.waitForSelector('#cover.ready', {timeout: 90000});
    // The worker installed: its cache holds every file of the build.
    const kept = await page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      const names = (await caches.keys()).filter((n) => n.startsWith('iaido-'));
      const cache = await caches.open(names[0]);
      return (await cache.keys()).map((r) => new URL(r.url).pathname);
    });
    const seen = requests();
    for (const file of kept) assert.ok(seen[file] || file === '/', `${file} is kept offline but was never fetched`);
    const twice = Object.entries(seen).filter(([, statuses]) => statuses.length > 1);
    assert.deepEqual(twice, [], 'files fetched more than once');
    assert.ok(kept.some((f) => /\/index\.[0-9a-f]{12}\.wasm$/.test(f)), kept.join(' '));
  } finally {
    await browser.close();
  }
});
