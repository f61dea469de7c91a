// The browser edition in a real browser: serves the site on 127.0.0.1, opens it in
// the installed Chromium (headless, through puppeteer-core) and checks that
//   1. the page loads and the title is drawn on the canvas; a cold visit left on the
//      title fetches no tune but the title's and no stage picture; a second visit
//      and an offline one start from the service worker's cache (the load times and
//      the frame times of the title and stage one are printed, not judged);
//   2. key presses reach the sorcery selection and stage one; the keys are shown
//      beside the game;
//   3. a game recorded in the page plays back in zksim to the same state hash;
//   4. a replay of the corpus played in the page ends with the same state hash as
//      zksim --replay on it; its frame costs are printed beside zksim's;
//   5. storage: two tabs keep each other's files and never lower the hi-score; a
//      failed save is reported and tried again; without IndexedDB the page starts;
//   6. a pad alone starts, pauses and leaves; losing the focus pauses and silences;
//   7. the picture is a whole number of device pixels per game pixel at 125 % and
//      150 % and in full screen;
//   8. touch controls play a game that plays back in zksim alike; the landscape hint;
//   9. ?replay=URL plays a replay of the site to zksim's hash, then the title;
//  10. the page's texts follow the browser's language and are remembered.
//  11. with --zkboard: the score board serving the site (submit, watch, the page's control).
// usage: node web/test.mjs --site DIR --zksim PATH --replays DIR --chromium PATH [--zkboard PATH]
import { execFileSync, spawn } from 'node:child_process';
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
// Whatever ends the run early is told, so a failure in CI can be read.
for (const ev of ['uncaughtException', 'unhandledRejection'])
  process.on(ev, (e) => { console.error(`web test: ${ev}:`, e && e.stack || e); process.exit(1); });
function check(ok, what, detail = '') {
  if (ok) { passed++; console.log('ok      ' + what + (detail ? ' (' + detail + ')' : '')); }
  else { failed++; console.log('FAILED  ' + what + (detail ? ': ' + detail : '')); }
}

// ---- a static server for the site (cross-origin isolated, so the page's clock is fine-grained)
const TYPES = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.json': 'application/json', '.wav': 'audio/wav', '.ogg': 'audio/ogg',
  '.webmanifest': 'application/manifest+json', '.png': 'image/png' };
const root = path.resolve(args.site);
const replaysRoot = path.resolve(args.replays);
const served = [];  // every path asked for, in order
let offline = false;  // the server drops every connection, as a missing network would
const server = http.createServer((req, res) => {
  if (offline) { req.socket.destroy(); return; }
  const url = decodeURIComponent(new URL(req.url, 'http://x').pathname);
  served.push(url);
  // The corpus replays, for ?replay= (a replay of the same site).
  const dir = url.startsWith("/test-replays/") ? replaysRoot : root;
  const file = path.join(dir, url === "/" ? "index.html" : url.replace(/^\/test-replays\//, "/"));
  if (!file.startsWith(dir + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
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

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const logs = [];
// A page with its console collected; dialogs are answered "no".
async function openPage(context = browser, setup = null) {
  const page = await context.newPage();
  page.on('console', (m) => logs.push(m.text()));
  page.on('pageerror', (e) => logs.push('page error: ' + e.message));
  page.on('dialog', (d) => { logs.push('dialog: ' + d.message()); d.dismiss(); });
  if (setup) await page.evaluateOnNewDocument(setup);
  return page;
}
const statusOf = (page) => page.evaluate(() => ZK.test.status());
async function waitFor(page, pred, ms, what) {
  const end = Date.now() + ms;
  for (;;) {
    const s = await statusOf(page);
    if (pred(s)) return s;
    if (Date.now() > end) throw new Error('timed out waiting for ' + what + ' (' + s + ')');
    await sleep(100);
  }
}
async function waitUntil(f, ms, what) {
  const end = Date.now() + ms;
  for (;;) {
    const v = await f();
    if (v) return v;
    if (Date.now() > end) throw new Error('timed out waiting for ' + what);
    await sleep(100);
  }
}
const stage = (s) => field(s, 'stage');
async function loadAndStart(page, url = base) {
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForSelector('body[data-ready="1"]', { timeout: 60000 });
  await page.click('#start');
  await waitFor(page, (x) => Number(field(x, 'shown')) >= 1, 20000, 'the first frame of the title');
}
const tapKey = async (page, key) => { await page.keyboard.down(key); await sleep(120);
  await page.keyboard.up(key); await sleep(350); };
// Percentiles of a list of numbers.
function pct(list, p) {
  const v = [...list].sort((a, b) => a - b);
  return v.length ? v[Math.min(v.length - 1, Math.floor(v.length * p))] : 0;
}
const ms = (x) => x.toFixed(1);
// A recorded game (in the page, frozen now) against zksim playing its replay.
async function compareWithZksim(page, name) {
  const s = await statusOf(page);
  const pageHash = await page.evaluate(() => ZK.test.stateHash());
  const recorded = path.join(work, name + '.zkr');
  fs.writeFileSync(recorded, Buffer.from(await page.evaluate(() => ZK.test.replayBytes())));
  const frames = field(s, 'stageframes');
  const nat = zksim('--replay', recorded, '--frames', frames, '--hash', '--fast');
  return { ok: stage(s) === '1' && field(nat, 'hash') === pageHash, pageHash, simHash: field(nat, 'hash'), frames, recorded };
}

// A real zkboard on loopback with a throwaway SQLite file, serving the site under
// /play/: a corpus replay submitted over HTTP is accepted, the board page's "watch"
// plays it in the page to zksim's hash, and the page's submit control sends a saved
// replay only when clicked and shows the board's verdict.
async function boardTest() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'zk-board-'));
  const port = await new Promise((r) => { const s = http.createServer(); s.listen(0, '127.0.0.1', () => {
    const p = s.address().port; s.close(() => r(p)); }); });
  const origin = 'http://127.0.0.1:' + port;
  const proc = spawn(args.zkboard, ['--listen', '127.0.0.1:' + port, '--db', 'sqlite:' + path.join(dir, 'board.db'),
    '--site', path.resolve(args.site)], { stdio: ['ignore', 'pipe', 'pipe'] });
  let out = '';
  proc.stdout.on('data', (d) => { out += d; });
  proc.stderr.on('data', (d) => { out += d; });
  const ctx = await browser.createBrowserContext();
  try {
    await waitUntil(async () => { try { return (await fetch(origin + '/api/v1/health')).ok; } catch (e) { return false; } },
      30000, 'zkboard to answer');
    const entry = 'game-normal';
    const file = path.join(args.replays, entry + '.zkr');
    const posted = await fetch(origin + '/api/v1/scores?name=webtest', { method: 'POST', body: fs.readFileSync(file),
      headers: { 'Content-Type': 'application/octet-stream' } });
    const { id } = await posted.json();
    const verdict = await waitUntil(async () => {
      const j = await (await fetch(origin + '/api/v1/scores/' + id)).json();
      return j.status === 'pending' ? null : j;
    }, 180000, 'the board\'s verdict');
    check(posted.status === 202 && verdict.status === 'accepted', 'the board accepts a corpus replay submitted over HTTP',
      JSON.stringify({ id, status: verdict.status, score: verdict.score, reason: verdict.reason }));
    const page = await openPage(ctx);
    await page.goto(origin + '/', { waitUntil: 'load' });
    const watch = await page.$$eval('a', (as) => as.filter((a) => a.textContent.trim() === 'watch').map((a) => a.href));
    await Promise.all([page.waitForNavigation({ waitUntil: 'load' }), page.click('a[href="' + new URL(watch[0]).pathname + new URL(watch[0]).search + '"]')]);
    await page.waitForSelector('body[data-watching="1"]', { timeout: 60000 });
    await page.evaluate(() => ZK.test.turbo(64));
    await page.keyboard.down('Tab');
    await waitFor(page, (x) => stage(x) === '0', 300000, 'the title after the watched replay');
    await page.keyboard.up('Tab');
    const pageEnds = (await page.evaluate(() => ZK.test.stageEnds())).split('\n').filter(Boolean);
    const simEnds = zksim('--replay', file, '--stage', '1', '--frames', '40000', '--stage-hashes', '--fast')
      .split('\n').filter((l) => l.startsWith('stage-end'));
    check(watch.length > 0 && pageEnds.join('|') === simEnds.join('|'),
      'the board page\'s "watch" plays the replay in the page to zksim\'s hash',
      page.url() + ': ' + pageEnds.join(' | ') + '; zksim ' + simEnds.join(' | '));
    // The page's own control: offered after a replay is saved, sends on a click.
    const before = (await (await fetch(origin + '/api/v1/scores?difficulty=HARD')).json()).entries.length;
    await page.evaluate((b) => ZK.test.saveReplay('mine.zkr', b), Array.from(fs.readFileSync(path.join(args.replays, 'game-hard.zkr'))));
    await page.waitForSelector('#board', { visible: true, timeout: 5000 });
    await sleep(1500);
    const unsent = (await (await fetch(origin + '/api/v1/scores?difficulty=HARD')).json()).entries.length;
    await page.type('#boardname', 'pagetest');
    await page.click('#boardsubmit');
    const shown = await waitUntil(async () => {
      const st = await page.evaluate(() => document.getElementById('board').dataset.state || '');
      return st === 'accepted' || st === 'refused' ? page.evaluate(() => document.getElementById('boardstatus').textContent) : null;
    }, 180000, 'the verdict on the page');
    check(unsent === before && /accepted|認められました/.test(shown) && !/pending/.test(shown),
      'the page offers a saved replay to the board, sends it only on a click and shows the verdict',
      `entries before the click ${unsent} (was ${before}); ${shown}`);
  } catch (e) {
    check(false, 'the score board test ran to its end', e.stack + '\n' + out.slice(-2000));
  } finally {
    await ctx.close();
    proc.kill('SIGTERM');
    await new Promise((r) => { if (proc.exitCode !== null) r(); else { proc.on('exit', r); setTimeout(r, 5000); } });
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

try {
  // ---- 1. A cold visit (a fresh profile): load time, the title, what is fetched.
  const cold = await browser.createBrowserContext();
  let page = await openPage(cold);
  served.length = 0;
  let t0 = Date.now();
  await page.goto(base, { waitUntil: 'load' });
  await page.waitForSelector('body[data-ready="1"]', { timeout: 60000 });
  // From the start of the navigation (the page's own clock) to START usable.
  const readyAt = () => page.evaluate(() => Math.round(performance.getEntriesByName('zk-ready')[0].startTime));
  const coldMs = await readyAt();
  const progressShown = await page.evaluate(() => document.getElementById('progress').value);
  await page.evaluate(() => ZK.test.recordTicks(true));
  await page.click('#start');
  await page.evaluate(() => ZK.test.recordCosts(true));
  await waitFor(page, (x) => Number(field(x, 'frames')) >= 180, 20000, 'the title');
  const titleCosts = (await page.evaluate(() => ZK.test.costs())).split(' ');
  const lit = await page.evaluate(() => ZK.test.canvasSum());
  let s = await statusOf(page);
  check(stage(s) === '0' && lit > 2000, 'the title is drawn', lit + ' lit pixels, ' + s);
  const titleTicks = (await page.evaluate(() => ZK.test.ticks())).slice(5);
  await page.evaluate(() => ZK.test.recordTicks(false));
  const tunes = served.filter((u) => u.endsWith('.ogg'));
  const late = served.filter((u) => /stage[123]\./.test(u));
  check(tunes.length <= 1 && late.length === 0, 'a visit left on the title fetches only the title\'s tune and no stage picture',
    'tunes ' + JSON.stringify(tunes) + ', stage pictures ' + JSON.stringify(late));
  const manifest = await page.evaluate(async () => {
    const m = await (await fetch(document.querySelector('link[rel=manifest]').href)).json();
    const icon = await fetch(new URL(m.icons[0].src, document.querySelector('link[rel=manifest]').href));
    const fav = await fetch(document.querySelector('link[rel=icon]').href);
    return m.name + ' ' + icon.status + ' ' + icon.headers.get('content-type') + ' ' + fav.status;
  });
  check(/^ZELKA KALDEN 200 image\/png 200$/.test(manifest) && progressShown === 100,
    'the page has a web-app manifest with its icon, a favicon and a progress bar', manifest);

  // A second visit, then one without a network, from the service worker's cache.
  await page.waitForSelector('body[data-offline="1"]', { timeout: 30000 });
  t0 = Date.now();
  await page.reload({ waitUntil: 'load' });
  await page.waitForSelector('body[data-ready="1"]', { timeout: 60000 });
  const warmMs = await readyAt();
  const controlled = await page.evaluate(() => !!navigator.serviceWorker.controller);
  offline = true;
  t0 = Date.now();
  await page.reload({ waitUntil: 'load' });
  let offlineOk = false, offlineReady = 0;
  try {
    await page.waitForSelector('body[data-ready="1"]', { timeout: 30000 });
    offlineReady = await readyAt();
    await page.click('#start');
    await waitFor(page, (x) => Number(field(x, 'shown')) >= 30, 20000, 'the title offline');
    offlineOk = true;
  } catch (e) { logs.push('offline: ' + e.message); }
  const offlineMs = Date.now() - t0;
  offline = false;
  check(controlled && offlineOk, 'a second visit is served by the service worker and an offline visit reaches the title');
  const titleWork = titleTicks.map((x) => x[0]), titleGap = titleTicks.map((x) => x[1]);
  console.log(`page load: START usable ${coldMs} ms cold, ${warmMs} ms warm, ${offlineReady} ms offline after the ` +
    `navigation began (the offline visit's title ${offlineMs} ms after the reload was asked for); the title's first ${titleCosts[0]} frames cost p50=${titleCosts[1]} p99=${titleCosts[2]} ` +
    `max=${titleCosts[3]} us each; its animation frames: work p50=${ms(pct(titleWork, 0.5))} ` +
    `max=${ms(Math.max(...titleWork))} ms, interval p99=${ms(pct(titleGap, 0.99))} max=${ms(Math.max(...titleGap))} ms`);
  await page.close();
  await cold.close();

  // ---- 2. Keys: C (SHOT) on START, then through the sorcery selection to stage one.
  page = await openPage();
  await loadAndStart(page);
  const keysShown = await page.evaluate(() => document.getElementById('keytable').innerText + ' | ' +
    document.getElementById('keyhint').innerText);
  check(/\bC\b/.test(keysShown) && /Z/.test(keysShown) && /P \/ Esc/.test(keysShown) &&
    await page.evaluate(() => document.getElementById('keys').offsetWidth > 0),
  'the keys are shown beside the game', keysShown.replace(/\s+/g, ' '));
  for (let i = 0; i < 6 && stage(await statusOf(page)) === '0'; i++) await tapKey(page, 'KeyC');
  s = await waitFor(page, (x) => stage(x) === '99' || stage(x) === '1', 5000, 'the sorcery selection');
  check(stage(s) === '99', 'a key press starts the sorcery selection', s);
  // Every frame from here on is traced, to name the first differing one if the
  // recording does not play back alike.
  await page.evaluate(() => { ZK.test.traceFromNow(true); ZK.test.recordTicks(true); ZK.test.recordCosts(true); });
  for (let i = 0; i < 12 && stage(await statusOf(page)) !== '1'; i++) await tapKey(page, 'KeyC');
  s = await waitFor(page, (x) => stage(x) === '1', 8000, 'stage one');
  check(stage(s) === '1', 'key presses choose the sorceries and reach stage one', s);

  // ---- 3. Play a little of stage one live, then compare the recording with zksim.
  const hold = async (keys, ms) => { for (const k of keys) await page.keyboard.down(k);
    await sleep(ms); for (const k of keys) await page.keyboard.up(k); };
  await hold(['KeyC', 'ArrowLeft'], 900);
  await hold(['KeyC', 'ArrowUp', 'ArrowRight'], 1200);
  await hold(['KeyZ', 'ArrowDown'], 1500);
  await hold(['KeyC'], 600);
  await page.evaluate(() => ZK.test.freeze(true));
  const stageTicks = (await page.evaluate(() => ZK.test.ticks())).slice(2);
  const stageCosts = (await page.evaluate(() => ZK.test.costs())).split(' ');
  let cmp = await compareWithZksim(page, 'keys');
  check(cmp.ok, 'a game recorded in the page plays back in zksim to the same state hash',
    'page ' + cmp.pageHash + ', zksim ' + cmp.simHash + ' after ' + cmp.frames + ' frames of stage 1');
  if (!cmp.ok) {
    // Both traces side by side, frame by frame of stage one.
    const pageTrace = path.join(work, 'page.trace'), simTrace = path.join(work, 'zksim.trace');
    fs.writeFileSync(pageTrace, await page.evaluate(() => ZK.test.trace()));
    zksim('--replay', cmp.recorded, '--frames', cmp.frames, '--fast', '--trace', simTrace, '--trace-every', '1');
    console.log(firstDifference(fs.readFileSync(pageTrace, 'utf8'), fs.readFileSync(simTrace, 'utf8')));
  }
  await page.evaluate(() => ZK.test.traceFromNow(false));
  const stageWork = stageTicks.map((x) => x[0]), stageGap = stageTicks.map((x) => x[1]);
  console.log(`the sorcery selection and stage one's first ${stageCosts[0]} frames cost p50=${stageCosts[1]} p99=${stageCosts[2]} ` +
    `max=${stageCosts[3]} us each; its ${stageTicks.length} animation frames: work p50=${ms(pct(stageWork, 0.5))} ` +
    `p99=${ms(pct(stageWork, 0.99))} max=${ms(Math.max(...stageWork))} ms, interval p99=${ms(pct(stageGap, 0.99))} ` +
    `max=${ms(Math.max(...stageGap))} ms`);

  // ---- 4. A corpus replay played in the page (Tab held: eight frames per shown frame).
  if (process.env.ZK_WEB_SKIP_CORPUS !== '1') {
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
  s = await waitFor(page, (x) => field(x, 'frozen') === '1', 600000, 'the end of the replay');
  await page.keyboard.up('Tab');
  const webHash = await page.evaluate(() => ZK.test.stateHash());
  check(field(s, 'frames') === String(replayFrames) && webHash === field(native, 'hash') && field(s, 'errors') === '0',
    'the corpus replay ' + CORPUS_ENTRY + ' ends in the page with zksim\'s state hash',
    'page ' + webHash + ' ' + s + '; zksim ' + field(native, 'hash') + ' score=' + field(native, 'score') +
    '; ' + ((Date.now() - started) / 1000).toFixed(1) + ' s');
  const [n, p50, p99, max, s50, s99] = (await page.evaluate(() => ZK.test.costs())).split(' ');
  const nativeCosts = (native.match(/frame-us (.*)/) || [])[1] || '';
  console.log(`frame cost (update plus draw, us) of ${CORPUS_ENTRY} in debug mode, ${n} frames: ` +
    `headless Chromium p50=${p50} p99=${p99} max=${max} (wall clock; putting a shown picture on the canvas ` +
    `p50=${s50} p99=${s99} besides); native zksim --stats ${nativeCosts} (CPU time)`);
  // The same stage without debug mode (no overlay texts; the player falls after
  // some 650 frames, so the part before that), in the same minute as zksim.
  const plainFrames = 640;
  const plain = zksim('--replay', file, '--stage', String(replayStage), '--frames', String(plainFrames), '--hash', '--stats');
  await page.evaluate((n, b, st, f) => ZK.test.playReplay(n, b, st, false, f), CORPUS_ENTRY + '-plain.zkr', bytes, replayStage, plainFrames);
  s = await waitFor(page, (x) => field(x, 'frozen') === '1', 120000, 'the end of the replay without debug mode');
  const plainHash = await page.evaluate(() => ZK.test.stateHash());
  const plainCosts = (await page.evaluate(() => ZK.test.costs())).split(' ');
  check(plainHash === field(plain, 'hash'), 'the corpus replay without debug mode ends in the page with zksim\'s state hash',
    'page ' + plainHash + ' ' + s + ', zksim ' + field(plain, 'hash'));
  console.log(`frame cost (us) of ${CORPUS_ENTRY} without debug mode, ${plainCosts[0]} frames: headless Chromium ` +
    `p50=${plainCosts[1]} p99=${plainCosts[2]} max=${plainCosts[3]} (the canvas p50=${plainCosts[4]} p99=${plainCosts[5]} ` +
    `besides); native zksim --stats ${(plain.match(/frame-us (.*)/) || [])[1]}`);
  }
  await page.close();

  // ---- 5. Storage across tabs and failures (a fresh profile of its own).
  const two = await browser.createBrowserContext();
  const tabB = await openPage(two);  // the older tab
  await loadAndStart(tabB);
  const tabA = await openPage(two);
  await loadAndStart(tabA);
  const upload = async (tab, file, name) => {
    const dest = path.join(work, name);
    fs.copyFileSync(file, dest);
    const before = await tab.evaluate(() => document.getElementById('status').textContent);
    await (await tab.$('#upload')).uploadFile(dest);
    return waitUntil(async () => { const t = await tab.evaluate(() => document.getElementById('status').textContent);
      return t !== before && t.includes(name) ? t : null; }, 10000, 'the upload of ' + name);
  };
  const corpusFile = path.join(args.replays, 'stage1-normal.zkr');
  await upload(tabA, corpusFile, 'a-tab.zkr');
  await tabA.evaluate(() => { ZK.test.saveSettings(50); return ZK.test.saved(); });
  await sleep(300);
  // The older tab saves its settings with the hi-score it started with.
  await tabB.evaluate(() => { ZK.test.saveSettings(1); return ZK.test.saved(); });
  await tabB.evaluate(() => ZK.test.saved());
  const tabC = await openPage(two);
  await tabC.goto(base, { waitUntil: 'load' });
  await tabC.waitForSelector('body[data-ready="1"]', { timeout: 60000 });
  let stored = await tabC.evaluate(() => ZK.test.storedFiles());
  const hiOf = (b) => (b && b.length >= 12 ? (b[8] | (b[9] << 8) | (b[10] << 16) | (b[11] << 24)) : -1);
  check(stored && stored['a-tab.zkr'] && hiOf(stored['config.cfg']) === 50,
    'a second tab keeps the first tab\'s replay and never lowers the hi-score',
    'stored ' + Object.keys(stored || {}).join(',') + ', hi-score ' + hiOf(stored && stored['config.cfg']) +
    ', the older tab now holds ' + await tabB.evaluate(() => ZK.test.hiScore()));
  // A full storage: the failure is told, and the next save stores what was missed.
  await tabA.evaluate(() => {
    window.zkRealPut = IDBObjectStore.prototype.put;
    IDBObjectStore.prototype.put = function () { throw new DOMException('The quota is full', 'QuotaExceededError'); };
  });
  const failedText = await upload(tabA, corpusFile, 'b-full.zkr');
  await tabA.evaluate(() => { IDBObjectStore.prototype.put = window.zkRealPut; });
  const laterText = await upload(tabA, corpusFile, 'c-after.zkr');
  stored = await tabC.evaluate(() => ZK.test.storedFiles());
  check(/QuotaExceededError/.test(failedText) && stored['b-full.zkr'] && stored['c-after.zkr'] && stored['a-tab.zkr'],
    'a failed save is reported and the next save stores what it missed',
    JSON.stringify(failedText) + ' then ' + JSON.stringify(laterText) + '; stored ' + Object.keys(stored).join(','));
  // The other tabs took the new files in.
  const seenByB = await tabB.evaluate(() => document.getElementById('replays').textContent);
  check(/c-after\.zkr/.test(seenByB), 'another tab lists the replays a tab stored', seenByB);
  await two.close();
  // No IndexedDB at all: the page starts, says nothing will be kept, and plays.
  const none = await browser.createBrowserContext();
  page = await openPage(none, () => { Object.defineProperty(window, 'indexedDB', { get: () => undefined }); });
  let noneOk = false, noneText = '';
  try {
    await loadAndStart(page);
    noneText = await page.evaluate(() => document.getElementById('notice').textContent);
    noneText += ' | ' + await upload(page, corpusFile, 'd-none.zkr');
    noneOk = noneText.length > 10 && !/^ \|/.test(noneText);
  } catch (e) { noneText = e.message; }
  check(noneOk, 'without IndexedDB the page starts and says nothing will be kept', noneText);
  await none.close();

  // ---- 6. A pad alone; pausing when the page loses the player's eye.
  page = await openPage(undefined, () => {
    window.zkPad = { connected: true, mapping: 'standard', axes: [0, 0, 0, 0], id: 'test pad', index: 0,
      buttons: Array.from({ length: 17 }, () => ({ pressed: false, value: 0 })) };
    navigator.getGamepads = () => [window.zkPad];
  });
  await loadAndStart(page);
  const padPress = async (b) => { await page.evaluate((i) => { zkPad.buttons[i].pressed = true; }, b); await sleep(150);
    await page.evaluate((i) => { zkPad.buttons[i].pressed = false; }, b); await sleep(350); };
  const PAD_START = 9, PAD_BACK = 8, PAD_X = 2;
  await padPress(PAD_START);
  const pausedByPad = field(await statusOf(page), 'paused');
  await padPress(PAD_START);
  const resumedByPad = field(await statusOf(page), 'paused');
  for (let i = 0; i < 6 && stage(await statusOf(page)) === '0'; i++) await padPress(PAD_X);
  for (let i = 0; i < 14 && stage(await statusOf(page)) !== '1'; i++) await padPress(PAD_X);
  const padStage = stage(await statusOf(page));
  await padPress(PAD_START);
  await padPress(PAD_BACK);
  s = await waitFor(page, (x) => stage(x) === '0', 5000, 'the title after Back');
  check(pausedByPad === '1' && resumedByPad === '0' && padStage === '1' && stage(s) === '0',
    'a pad alone starts a game, pauses and resumes with Start and leaves with Back',
    `paused ${pausedByPad}, resumed ${resumedByPad}, reached stage ${padStage}, then ${s}`);
  await page.evaluate(() => window.dispatchEvent(new Event('blur')));
  await sleep(200);
  const blurred = [field(await statusOf(page), 'paused'), await page.evaluate(() => ZK.test.audioState())];
  await tapKey(page, 'KeyP');
  const back = [field(await statusOf(page), 'paused'), await page.evaluate(() => ZK.test.audioState())];
  await page.evaluate(() => {
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  await sleep(200);
  const hidden = [field(await statusOf(page), 'paused'), await page.evaluate(() => ZK.test.audioState())];
  check(blurred.join() === '1,suspended' && back.join() === '0,running' && hidden.join() === '1,suspended',
    'losing the focus or hiding the tab pauses the game and stops its sound until P',
    `blur ${blurred}, after P ${back}, hidden ${hidden}`);
  await page.close();

  // ---- 7. Whole device pixels per game pixel: 125 % and 150 % scaling, full screen.
  const scaling = [];
  for (const dpr of [1.25, 1.5]) {
    page = await openPage();
    await page.setViewport({ width: 1100, height: 760, deviceScaleFactor: dpr });
    await loadAndStart(page);
    await sleep(300);
    const r = await page.evaluate(() => {
      const c = document.getElementById('screen').getBoundingClientRect();
      return { w: c.width * devicePixelRatio, h: c.height * devicePixelRatio, x: c.left * devicePixelRatio, dpr: devicePixelRatio };
    });
    await page.click('#fullscreen');
    await sleep(500);
    const f = await page.evaluate(() => {
      const c = document.getElementById('screen').getBoundingClientRect();
      const fr = document.getElementById('frame');
      return { el: document.fullscreenElement && document.fullscreenElement.id, w: c.width * devicePixelRatio,
        h: c.height * devicePixelRatio, x: c.left * devicePixelRatio, y: c.top * devicePixelRatio,
        roomW: fr.clientWidth * devicePixelRatio, roomH: fr.clientHeight * devicePixelRatio };
    });
    // Layout keeps sixty-fourths of a CSS pixel; the picture is snapped to whole
    // device pixels when painted, so a size within a twentieth of one is that one.
    const near = (a, b) => Math.abs(a - b) < 0.05;
    const whole = (v, unit) => near(v / unit, Math.round(v / unit)) && Math.round(v / unit) >= 1;
    const k = Math.floor(Math.min(f.roomW / 320, f.roomH / 240));
    const ok = r.dpr === dpr && whole(r.w, 320) && whole(r.h, 240) && near(r.w / 320, r.h / 240) &&
      f.el === 'frame' && near(f.w, 320 * k) && near(f.h, 240 * k) &&
      Math.abs(f.x * 2 + f.w - f.roomW) < 1.1 && Math.abs(f.y * 2 + f.h - f.roomH) < 1.1 && whole(f.x + 1, 1) ;
    scaling.push({ dpr, window: r.w / 320, full: f.w / 320, room: f.roomW + 'x' + f.roomH, ok });
    await page.close();
  }
  check(scaling.every((x) => x.ok), 'at 125 % and 150 % the picture is a whole number of device pixels per game ' +
    'pixel, in the window and centred in full screen', JSON.stringify(scaling));

  // ---- 8. Touch: a phone plays the same game, recorded as any other.
  page = await openPage();
  await page.setViewport({ width: 900, height: 480, hasTouch: true, isMobile: true });
  await page.goto(base, { waitUntil: 'load' });
  await page.waitForSelector('body[data-ready="1"]', { timeout: 60000 });
  await page.tap('#start');
  await waitFor(page, (x) => Number(field(x, 'shown')) >= 1, 20000, 'the title by touch');
  const touchUi = await page.evaluate(() => document.body.classList.contains('touch') &&
    document.getElementById('tshot').offsetWidth > 0);
  const tapButton = async (sel) => { const b = await (await page.$(sel)).boundingBox();
    await page.touchscreen.touchStart(b.x + b.width / 2, b.y + b.height / 2); await sleep(120);
    await page.touchscreen.touchEnd(); await sleep(350); };
  for (let i = 0; i < 6 && stage(await statusOf(page)) === '0'; i++) await tapButton('#tshot');
  for (let i = 0; i < 14 && stage(await statusOf(page)) !== '1'; i++) await tapButton('#tshot');
  const touchStage = stage(await statusOf(page));
  const pad = await (await page.$('#tmove')).boundingBox();
  const cx = pad.x + pad.width / 2, cy = pad.y + pad.height / 2;
  await page.touchscreen.touchStart(cx, cy);
  await page.touchscreen.touchMove(cx - 30, cy);
  await page.touchscreen.touchMove(cx - 60, cy - 20);
  await sleep(200);
  const dragged = await statusOf(page);
  await sleep(500);
  await page.touchscreen.touchEnd();
  const shot = await (await page.$('#tshot')).boundingBox();
  await page.touchscreen.touchStart(shot.x + shot.width / 2, shot.y + shot.height / 2);
  await sleep(200);
  const shooting = await statusOf(page);
  await sleep(600);
  await page.touchscreen.touchEnd();
  await sleep(200);
  await page.evaluate(() => ZK.test.freeze(true));
  cmp = await compareWithZksim(page, 'touch');
  check(touchUi && touchStage === '1' && field(dragged, 'dx') === '-1' && field(dragged, 'dy') === '-1' &&
    Number(field(shooting, 'buttons')) > 0 && cmp.ok,
  'touch controls start and play a game that plays back in zksim to the same state hash',
  `stage ${touchStage}, drag ${dragged}, shot ${shooting}; page ${cmp.pageHash}, zksim ${cmp.simHash}`);
  const hintShown = async () => page.evaluate(() => getComputedStyle(document.getElementById('hint')).display !== 'none');
  const landscapeHint = await hintShown();
  await page.setViewport({ width: 480, height: 900, hasTouch: true, isMobile: true });
  await sleep(200);
  const portraitHint = await hintShown();
  check(!landscapeHint && portraitHint, 'a touch device held upright is told to turn sideways',
    `landscape ${landscapeHint}, portrait ${portraitHint}`);
  await page.close();

  // ---- 9. ?replay=URL: a replay of the site, played from stage one, then the title.
  const watchEntry = 'game-normal';
  const simWatch = zksim('--replay', path.join(args.replays, watchEntry + '.zkr'), '--stage', '1',
    '--frames', '40000', '--stage-hashes', '--fast');
  const simEnds = simWatch.split('\n').filter((l) => l.startsWith('stage-end'));
  const watchCtx = await browser.createBrowserContext();
  page = await openPage(watchCtx);
  await page.goto(base + '?replay=/test-replays/' + watchEntry + '.zkr', { waitUntil: 'load' });
  await page.waitForSelector('body[data-watching="1"]', { timeout: 60000 });
  await page.evaluate(() => ZK.test.turbo(64));
  await page.keyboard.down('Tab');
  s = await waitFor(page, (x) => stage(x) === '0', 300000, 'the title after the replay');
  await page.keyboard.up('Tab');
  const pageEnds = (await page.evaluate(() => ZK.test.stageEnds())).split('\n').filter(Boolean);
  await sleep(500);
  const after = await statusOf(page);
  check(simEnds.length > 0 && pageEnds.join('|') === simEnds.join('|') && stage(after) === '0' &&
    Number(field(after, 'frames')) > Number(field(s, 'frames')),
  '?replay= plays a replay of the site to zksim\'s hash and then shows the title',
  'page ' + pageEnds.join(' | ') + '; zksim ' + simEnds.join(' | '));
  await page.goto(base + '?replay=' + encodeURIComponent('http://elsewhere.invalid/x.zkr'), { waitUntil: 'load' });
  await page.waitForSelector('body[data-ready="1"]', { timeout: 60000 });
  await sleep(300);
  const refused = await page.evaluate(() => document.getElementById('status').textContent + '|' +
    document.body.classList.contains('playing'));
  check(/\|false$/.test(refused) && refused.length > 7, '?replay= of another site is refused', refused);
  await watchCtx.close();

  // ---- 10. The page's language: the browser's, remembered; Japanese when it names none.
  const langs = [];
  for (const [wanted, expect] of [[['en-US', 'en'], 'Settings'], [['ja-JP'], 'コンフィグ'], [[], 'コンフィグ'], [['fr-FR'], 'Settings']]) {
    const ctx = await browser.createBrowserContext();
    page = await openPage(ctx);
    await page.evaluateOnNewDocument((l) => {
      Object.defineProperty(navigator, 'languages', { get: () => l });
      Object.defineProperty(navigator, 'language', { get: () => l[0] || '' });
    }, wanted);
    await page.goto(base, { waitUntil: 'load' });
    const first = await page.evaluate(() => document.querySelector('[data-t=config]').textContent);
    // The other language, remembered.
    await Promise.all([page.waitForNavigation({ waitUntil: 'load' }), page.click('#language')]);
    const second = await page.evaluate(() => document.querySelector('[data-t=config]').textContent);
    await page.reload({ waitUntil: 'load' });
    const third = await page.evaluate(() => document.querySelector('[data-t=config]').textContent);
    langs.push({ wanted: wanted.join(',') || 'none', first, second, third, ok: first === expect && second !== first && third === second });
    await ctx.close();
  }
  check(langs.every((x) => x.ok), 'the page\'s texts follow the browser\'s language and the choice is remembered',
    JSON.stringify(langs.map(({ ok, ...x }) => x)));

  // ---- 11. The score board serving the site: submit, watch, and the page's own submit control.
  if (args.zkboard) await boardTest();
  else console.log('skipped: the score board test (no --zkboard)');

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
