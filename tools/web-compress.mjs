#!/usr/bin/env node
// Writes FILE.br and FILE.gz beside every file of a built site that is worth compressing, so a
// server sends them as they are (tools/web-serve.py; docs/web.md, hosting). A compressed copy
// newer than its file is left alone; copies of files that are gone are removed.
// usage: node tools/web-compress.mjs SITE_DIR
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

const site = process.argv[2];
if (!site || !fs.existsSync(site)) {
  console.error('usage: node tools/web-compress.mjs SITE_DIR');
  process.exit(2);
}
const worth = new Set(['.html', '.js', '.wasm', '.data', '.webmanifest', '.json', '.svg', '.css', '.txt']);

function* files(dir) {
  for (const e of fs.readdirSync(dir, {withFileTypes: true})) {
    const p = path.join(dir, e.name);
    if (e.isDirectory()) yield* files(p);
    else if (e.isFile()) yield p;
  }
}

function writeAtomic(file, data) {
  fs.writeFileSync(file + '.tmp', data);
  fs.renameSync(file + '.tmp', file);
}

for (const file of [...files(site)]) {
  const ext = path.extname(file);
  if (ext === '.br' || ext === '.gz') {
    if (!fs.existsSync(file.slice(0, -ext.length))) fs.unlinkSync(file);
    continue;
  }
  if (!worth.has(ext)) continue;
  const stat = fs.statSync(file);
  const fresh = (p) => fs.existsSync(p) && fs.statSync(p).mtimeMs >= stat.mtimeMs;
  if (fresh(file + '.br') && fresh(file + '.gz')) continue;
  const data = fs.readFileSync(file);
  writeAtomic(file + '.gz', zlib.gzipSync(data, {level: 9}));
  writeAtomic(file + '.br', zlib.brotliCompressSync(data, {
    params: {[zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: data.length},
  }));
}
