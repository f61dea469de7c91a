// Where the page's frames go: plays a corpus replay in headless Chromium under the
// CPU profiler and prints the functions with the most time of their own. For a
// build linked with --profiling-funcs (names kept); not part of the test.
// usage: node web/profile.mjs SITE-DIR REPLAY.zkr STAGE FRAMES [debug]
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const [site, replay, stageArg, framesArg, debugArg] = process.argv.slice(2);
const root = path.resolve(site);
const server = http.createServer((req, res) => {
  const url = decodeURIComponent(new URL(req.url, 'http://x').pathname);
  const file = path.join(root, url === '/' ? 'index.html' : url);
  if (!file.startsWith(root + path.sep) || !fs.existsSync(file)) { res.writeHead(404); res.end(); return; }
  const type = file.endsWith('.wasm') ? 'application/wasm' : file.endsWith('.js') ? 'text/javascript' : file.endsWith('.html') ? 'text/html' : 'application/octet-stream';
  res.writeHead(200, { 'Content-Type': type, 'Cross-Origin-Opener-Policy': 'same-origin', 'Cross-Origin-Embedder-Policy': 'require-corp' });
  fs.createReadStream(file).pipe(res);
});
await new Promise((r) => server.listen(0, '127.0.0.1', r));
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'zk-prof-'));
const browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: false, userDataDir: profile,
  protocolTimeout: 900000,
  args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--mute-audio', '--window-size=800,700'] });
try {
  const page = await browser.newPage();
  await page.goto('http://127.0.0.1:' + server.address().port + '/?sw=0', { waitUntil: 'load' });
  await page.waitForSelector('body[data-ready="1"]', { timeout: 60000 });
  await page.click('#start');
  const cdp = await page.createCDPSession();
  await cdp.send('Profiler.enable');
  await cdp.send('Profiler.setSamplingInterval', { interval: 200 });
  await page.evaluate((b, st, d, f) => ZK.test.playReplay('p.zkr', b, st, d, f),
    Array.from(fs.readFileSync(replay)), Number(stageArg), debugArg === 'debug', Number(framesArg));
  await cdp.send('Profiler.start');
  if (debugArg === 'debug') await page.keyboard.down('Tab');
  for (;;) {
    const s = await page.evaluate(() => ZK.test.status());
    if (/frozen=1/.test(s)) break;
    await new Promise((r) => setTimeout(r, 200));
  }
  const { profile: prof } = await cdp.send('Profiler.stop');
  console.log('costs (count p50 p99 max us): ' + await page.evaluate(() => ZK.test.costs()));
  const self = new Map();
  const byId = new Map(prof.nodes.map((n) => [n.id, n]));
  const dt = prof.timeDeltas;
  let total = 0;
  prof.samples.forEach((id, i) => {
    const n = byId.get(id);
    const name = n.callFrame.functionName || '(' + n.callFrame.url.split('/').pop() + ')';
    self.set(name, (self.get(name) || 0) + (dt[i] || 0));
    total += dt[i] || 0;
  });
  for (const [name, t] of [...self].sort((a, b) => b[1] - a[1]).slice(0, 25))
    console.log((100 * t / total).toFixed(1).padStart(5) + '%  ' + name);
  // Within the game's frames only: what their time goes to.
  const parent = new Map();
  for (const n of prof.nodes) for (const c of n.children || []) parent.set(c, n.id);
  const inFrame = (id) => { for (let x = id; x !== undefined; x = parent.get(x)) if (/RunFrame/.test(byId.get(x).callFrame.functionName)) return true; return false; };
  const frameSelf = new Map();
  let frameTotal = 0;
  prof.samples.forEach((id, i) => {
    if (!inFrame(id)) return;
    const name = byId.get(id).callFrame.functionName || '(program)';
    frameSelf.set(name, (frameSelf.get(name) || 0) + (dt[i] || 0));
    frameTotal += dt[i] || 0;
  });
  // The callers of one function (ZK_PROFILE_CALLERS=name).
  if (process.env.ZK_PROFILE_CALLERS) {
    const callers = new Map();
    prof.samples.forEach((id, i) => {
      if (byId.get(id).callFrame.functionName !== process.env.ZK_PROFILE_CALLERS) return;
      const chain = [];
      for (let x = parent.get(id); x !== undefined && chain.length < 3; x = parent.get(x)) chain.push(byId.get(x).callFrame.functionName.slice(0, 60));
      const k = chain.join(' < ');
      callers.set(k, (callers.get(k) || 0) + (dt[i] || 0));
    });
    for (const [k, t] of [...callers].sort((a, b) => b[1] - a[1]).slice(0, 8)) console.log((t / 1000).toFixed(0) + ' ms  ' + k);
  }
  console.log('inside RunFrame: ' + (frameTotal / 1000).toFixed(0) + ' ms of ' + (total / 1000).toFixed(0) + ' ms');
  for (const [name, t] of [...frameSelf].sort((a, b) => b[1] - a[1]).slice(0, 25))
    console.log((100 * t / frameTotal).toFixed(1).padStart(5) + '%  ' + name.slice(0, 110));
} finally {
  await browser.close();
  server.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
