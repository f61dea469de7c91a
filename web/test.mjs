// The browser edition in a real browser: serves the site on 127.0.0.1, opens it in
// the installed Chromium (headless, through puppeteer-core) and checks that
//   1. the page loads and the title is drawn on the canvas (the load time is printed);
//   2. key presses reach the sorcery selection and stage one;
//   3. a game recorded in the page plays back in zksim to the same state hash;
//   4. a replay of the corpus played in the page ends with the same state hash as
//      zksim --replay on it; its frame costs are printed beside zksim's.
// usage: node web/test.mjs --site DIR --zksim PATH --replays DIR --chromium PATH
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const args = Object.fromEntries(process.argv.slice(2).reduce((a, v, i, all) => {
  if (v.startsWith('--')) a.push([v.slice(2), all[i + 1]]);
  return a;
}, []));
for (const k of ['site', 'zksim', 'replays', 'chromium'])
  if (!args[k]) { console.error('web test: --' + k + ' is required'); process.exit(2); }
// The busiest stage of the corpus (most characters at once): its replay is played
// in the page, and its frame costs are compared with the native build's.
const CORPUS_ENTRY = process.env.ZK_WEB_REPLAY || 'stage2-normal';

let passed = 0, failed = 0;
function check(ok, what, detail = '') {
  if (ok) { passed++; console.log('ok      ' + what + (detail ? ' (' + detail + ')' : '')); }
  else { failed++; console.log('FAILED  ' + what + (detail ? ': ' + detail : '')); }
}

// ---- a static server for the site (cross-origin isolated, so the page's clock is fine-grained)
const TYPES = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.json': 'application/json', '.wav': 'audio/wav', '.ogg': 'audio/ogg' };
const root = path.resolve(args.site);
const server = http.createServer((req, res) => {
  const url = decodeURIComponent(new URL(req.url, 'http://x').pathname);
  const file = path.join(root, url === '/' ? 'index.html' : url);
  if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
    res.writeHead(404);
    res.end();
    return;
  }
  res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
    'Cross-Origin-Opener-Policy': 'same-origin', 'Cross-Origin-Embedder-Policy': 'require-corp' });
  fs.createReadStream(file).pipe(res);
});
await new Promise((r) => server.listen(0, '127.0.0.1', r));
const base = 'http://127.0.0.1:' + server.address().port + '/';

const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'zk-chromium-'));
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'zk-webtest-'));
const browser = await puppeteer.launch({
  executablePath: args.chromium,
  headless: false,  // the flag is given below, as it is
  protocolTimeout: 900000,
  userDataDir: profile,
  args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync', '--mute-audio',
    '--autoplay-policy=no-user-gesture-required', '--window-size=800,700'],
});

// The samples of stage one in a trace, by stage frame (the first sample of each).
function stageOneSamples(text) {
  const out = new Map();
  let cur = null;
  for (const line of text.split('\n')) {
    const m = line.match(/^@ \d+ stage=(\S*) frame=(\d+) hash=(\w+)/);
    if (m) {
      cur = m[1] === '1' && !out.has(Number(m[2])) ? { hash: m[3], lines: [] } : null;
      if (cur) out.set(Number(m[2]), cur);
    } else if (cur && line) cur.lines.push(line);
  }
  return out;
}
// The frame where the two runs part for good (the selection screen's flash, which a
// replay started at stage one does not have, differs for the first frames only).
function firstDifference(pageText, simText) {
  const a = stageOneSamples(pageText), b = stageOneSamples(simText);
  const frames = [...a.keys()].filter((f) => b.has(f)).sort((x, y) => x - y);
  let part = -1;
  for (const f of frames) if (a.get(f).hash === b.get(f).hash) part = -1; else if (part < 0) part = f;
  if (part < 0) return 'the traces agree at the end';
  const x = a.get(part), y = b.get(part);
  const only = (p, q) => p.lines.filter((l) => !q.lines.includes(l)).slice(0, 6);
  return `the runs part for good at frame ${part} of stage 1 (page ${x.hash}, zksim ${y.hash})\n` +
    only(x, y).map((l) => '  page:  ' + l).join('\n') + '\n' + only(y, x).map((l) => '  zksim: ' + l).join('\n');
}

function zksim(...a) {
  return execFileSync(args.zksim, a, { encoding: 'utf8', maxBuffer: 1 << 24 });
}
const field = (text, name) => (text.match(new RegExp('(?:^|\\s)' + name + '=(\\S+)', 'm')) || [])[1];

try {
  const page = await browser.newPage();
  const logs = [];
  page.on('console', (m) => logs.push(m.text()));
  page.on('pageerror', (e) => logs.push('page error: ' + e.message));
  page.on('dialog', (d) => { logs.push('dialog: ' + d.message()); d.dismiss(); });
  const status = () => page.evaluate(() => ZK.test.status());
  const waitFor = async (pred, ms, what) => {
    const end = Date.now() + ms;
    for (;;) {
      const s = await status();
      if (pred(s)) return s;
      if (Date.now() > end) throw new Error('timed out waiting for ' + what + ' (' + s + ')');
      await new Promise((r) => setTimeout(r, 100));
    }
  };
  const stage = (s) => field(s, 'stage');

  // 1. Load and title. How long the page takes is printed, not judged: a loaded
  // machine would make a timed check fail for nothing.
  const t0 = Date.now();
  await page.goto(base, { waitUntil: 'load' });
  await page.waitForSelector('body[data-ready="1"]', { timeout: 60000 });
  const readyMs = Date.now() - t0;
  await page.click('#start');
  await waitFor((x) => Number(field(x, 'shown')) >= 1, 20000, 'the first frame of the title');
  const firstMs = Date.now() - t0;
  await page.waitForSelector('body[data-pictures="1"]', { timeout: 60000 });
  const picturesMs = Date.now() - t0;
  console.log(`page load: START ready after ${readyMs} ms, the title's first frame after ${firstMs} ms ` +
    `(START pressed at once), every stage picture in after ${picturesMs} ms`);
  let s = await waitFor((x) => Number(field(x, 'frames')) >= 120, 20000, 'the title');
  const lit = await page.evaluate(() => ZK.test.canvasSum());
  check(stage(s) === '0' && lit > 2000, 'the title is drawn', lit + ' lit pixels, ' + s);

  // 2. Keys: C (SHOT) on START, then through the sorcery selection to stage one.
  const tap = async (key) => { await page.keyboard.down(key); await new Promise((r) => setTimeout(r, 120));
    await page.keyboard.up(key); await new Promise((r) => setTimeout(r, 350)); };
  // The title's prompt, then START in its menu.
  for (let i = 0; i < 6 && stage(await status()) === '0'; i++) await tap('KeyC');
  s = await waitFor((x) => stage(x) === '99' || stage(x) === '1', 5000, 'the sorcery selection');
  check(stage(s) === '99', 'a key press starts the sorcery selection', s);
  // Every frame from here on is traced, to name the first differing one if the
  // recording does not play back alike.
  await page.evaluate(() => ZK.test.traceFromNow(true));
  for (let i = 0; i < 12 && stage(await status()) !== '1'; i++) await tap('KeyC');
  s = await waitFor((x) => stage(x) === '1', 5000, 'stage one');
  check(stage(s) === '1', 'key presses choose the sorceries and reach stage one', s);

  // 3. Play a little of stage one live, then compare the recording with zksim.
  const hold = async (keys, ms) => { for (const k of keys) await page.keyboard.down(k);
    await new Promise((r) => setTimeout(r, ms)); for (const k of keys) await page.keyboard.up(k); };
  await hold(['KeyC', 'ArrowLeft'], 900);
  await hold(['KeyC', 'ArrowUp', 'ArrowRight'], 1200);
  await hold(['KeyZ', 'ArrowDown'], 1500);
  await hold(['KeyC'], 600);
  await page.evaluate(() => ZK.test.freeze(true));
  s = await status();
  const pageHash = await page.evaluate(() => ZK.test.stateHash());
  const recorded = path.join(work, 'recorded.zkr');
  fs.writeFileSync(recorded, Buffer.from(await page.evaluate(() => ZK.test.replayBytes())));
  const frames = field(s, 'stageframes');
  const nat = zksim('--replay', recorded, '--frames', frames, '--hash', '--fast');
  check(stage(s) === '1' && field(nat, 'hash') === pageHash,
    'a game recorded in the page plays back in zksim to the same state hash',
    'page ' + pageHash + ', zksim ' + field(nat, 'hash') + ' after ' + frames + ' frames of stage 1');
  if (field(nat, 'hash') !== pageHash) {
    // Both traces side by side, frame by frame of stage one.
    const pageTrace = path.join(work, 'page.trace'), simTrace = path.join(work, 'zksim.trace');
    fs.writeFileSync(pageTrace, await page.evaluate(() => ZK.test.trace()));
    zksim('--replay', recorded, '--frames', frames, '--fast', '--trace', simTrace, '--trace-every', '1');
    console.log(firstDifference(fs.readFileSync(pageTrace, 'utf8'), fs.readFileSync(simTrace, 'utf8')));
  }
  await page.evaluate(() => ZK.test.traceFromNow(false));

  // 4. A corpus replay played in the page (Tab held: eight frames per shown frame).
  const line = fs.readFileSync(path.join(args.replays, 'corpus.txt'), 'utf8').split('\n')
    .find((l) => l.split(/\s+/)[0] === CORPUS_ENTRY);
  const opts = line.trim().split(/\s+/).slice(3);
  const opt = (name) => { const i = opts.indexOf(name); return i < 0 ? undefined : opts[i + 1]; };
  const replayStage = Math.max(1, Number(opt('--stage') || 1));
  const replayFrames = Number(opt('--frames'));
  const debug = opts.includes('--debug');
  const file = path.join(args.replays, CORPUS_ENTRY + '.zkr');
  const zkArgs = ['--replay', file, '--stage', String(replayStage), '--frames', String(replayFrames), '--hash'];
  if (debug) zkArgs.push('--debug');
  const native = zksim(...zkArgs, '--stats');
  const bytes = Array.from(fs.readFileSync(file));
  const started = Date.now();
  await page.evaluate((n, b, st, d, f) => ZK.test.playReplay(n, b, st, d, f),
    CORPUS_ENTRY + '.zkr', bytes, replayStage, debug, replayFrames);
  await page.keyboard.down('Tab');
  s = await waitFor((x) => field(x, 'frozen') === '1', 600000, 'the end of the replay');
  await page.keyboard.up('Tab');
  const webHash = await page.evaluate(() => ZK.test.stateHash());
  check(field(s, 'frames') === String(replayFrames) && webHash === field(native, 'hash') && field(s, 'errors') === '0',
    'the corpus replay ' + CORPUS_ENTRY + ' ends in the page with zksim\'s state hash',
    'page ' + webHash + ' ' + s + '; zksim ' + field(native, 'hash') + ' score=' + field(native, 'score') +
    '; ' + ((Date.now() - started) / 1000).toFixed(1) + ' s');
  const [n, p50, p99, max] = (await page.evaluate(() => ZK.test.costs())).split(' ');
  const nativeCosts = (native.match(/frame-us (.*)/) || [])[1] || '';
  // The corpus plays in debug mode, whose overlay texts the page draws with the
  // browser's fonts (a canvas per text): most of the page's cost here is theirs.
  console.log(`frame cost (update plus draw, us) of ${CORPUS_ENTRY} in debug mode, ${n} frames: ` +
    `headless Chromium p50=${p50} p99=${p99} max=${max} (wall clock); native zksim --stats ${nativeCosts} (CPU time)`);
  const errors = logs.filter((l) => /error|abort/i.test(l));
  check(errors.length === 0, 'no errors on the page console', errors.slice(0, 3).join(' | '));
} catch (e) {
  check(false, 'the browser test ran to its end', e.stack || String(e));
} finally {
  await browser.close();
  server.close();
  fs.rmSync(profile, { recursive: true, force: true });
  fs.rmSync(work, { recursive: true, force: true });
}
console.log(`web: ${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
