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
  await page.keyboard.down('Tab');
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
  for (const [name, t] of [...self].sort((a, b) => b[1] - a[1]).slice(0, 40))
    console.log((100 * t / total).toFixed(1).padStart(5) + '%  ' + name);
} finally {
  await browser.close();
  server.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
