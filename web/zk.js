// The page's side of the browser edition: the settings panel, the canvas, keyboard
// and gamepads, Web Audio, the browser storage and replay files. The game itself runs
// in zelka-kalden.wasm; its platform layer (src/platform/web) calls the ZK functions
// below and the page calls its zkw_* functions.
'use strict';

const ZK = (() => {
  const HOME = '/home/zk';  // settings and replays, kept in IndexedDB
  const $ = (id) => document.getElementById(id);
  const canvas = $('screen');
  const ctx2d = canvas.getContext('2d', { alpha: false });
  let image = null;
  let running = false;
  let soundManifest = null;

  // ---------------------------------------------------------------- storage
  let syncing = false, syncAgain = false, lastSignature = '';
  function storageSignature() {
    try {
      return Module.FS.readdir(HOME).filter((n) => n !== '.' && n !== '..').map((n) => {
        const st = Module.FS.stat(HOME + '/' + n);
        return n + ':' + st.size + ':' + st.mtime.getTime();
      }).join('/');
    } catch (e) {
      return '';
    }
  }
  function syncStorage() {
    if (syncing) { syncAgain = true; return; }
    syncing = true;
    lastSignature = storageSignature();
    Module.FS.syncfs(false, (err) => {
      syncing = false;
      if (err) status('ブラウザの保存領域に書けません: ' + err);
      listReplays();
      if (syncAgain) { syncAgain = false; syncStorage(); }
    });
  }
  // The replay menu writes its files itself: look for changes now and then.
  setInterval(() => { if (Module.FS && storageSignature() !== lastSignature) syncStorage(); }, 1000);

  // ---------------------------------------------------------------- pictures and data
  // Pictures are packed at build time as gzip-compressed RGB bytes named
  // NAME.WIDTHxHEIGHT.rgb.gz; the browser's own gzip unpacks them.
  async function unpack(bytes) {
    const stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('gzip'));
    return new Uint8Array(await new Response(stream).arrayBuffer());
  }

  // One packed picture into the game.
  async function addPicture(file, bytes) {
    const [, name, w, h] = file.match(/^(.+)\.(\d+)x(\d+)\.rgb\.gz$/);
    const rgb = await unpack(bytes);
    if (rgb.length !== w * h * 3) throw new Error(file + ': ' + rgb.length + ' bytes');
    const p = Module._zkw_alloc(rgb.length);
    Module.HEAPU8.set(rgb, p);
    withString(name, (s) => Module._zkw_add_picture(s, Number(w), Number(h), p));
    Module._zkw_free(p);
  }

  // What the title needs is in the packed data.
  async function loadData() {
    const names = Module.FS.readdir('/data/pictures').filter((n) => /\.rgb\.gz$/.test(n));
    await Promise.all(names.map((n) => addPicture(n, Module.FS.readFile('/data/pictures/' + n))));
    withString('/data/stages', (s) => Module._zkw_load_scripts(s));
  }
  // The tall stage pictures come afterwards, while the panel and the title are up
  // (a stage begun before its picture is in would scroll over a plain ground; the
  // title and the selection screen take longer than the pictures do).
  async function loadLaterPictures() {
    const names = await (await fetch('later/list.json')).json();
    await Promise.all(names.map(async (n) => {
      const r = await fetch('later/' + n);
      if (!r.ok) throw new Error(n + ': ' + r.status);
      await addPicture(n, new Uint8Array(await r.arrayBuffer()));
    }));
  }

  function withString(text, f) {
    const n = Module.lengthBytesUTF8(text) + 1;
    const p = Module._malloc(n);
    Module.stringToUTF8(text, p, n);
    try { return f(p); } finally { Module._free(p); }
  }
  const str = (p) => Module.UTF8ToString(p);

  // ---------------------------------------------------------------- sound
  const audio = { ctx: null, gain: null, effects: {}, voices: [], music: null, musicStage: -1, tunes: {}, decodingRest: false,
    sfxOff: false };
  function audioContext() {
    if (!audio.ctx) {
      const AC = window.AudioContext || window.webkitAudioContext;
      if (!AC) return null;
      audio.ctx = new AC();
      audio.gain = audio.ctx.createGain();
      audio.gain.connect(audio.ctx.destination);
    }
    return audio.ctx;
  }
  async function loadBuffer(url) {
    const ctx = audioContext();
    if (!ctx) return null;
    const r = await fetch(url);
    if (!r.ok) return null;
    return await ctx.decodeAudioData(await r.arrayBuffer());
  }
  async function loadSounds() {
    try {
      const r = await fetch('snd/sounds.json');
      soundManifest = await r.json();
    } catch (e) {
      status('音のデータがありません');
      return;
    }
    for (const n of soundManifest.effects)
      loadBuffer('snd/zkse' + n + '.wav').then((b) => { if (b) audio.effects[n] = b; }).catch(() => {});
    // Decoding a tune takes a good part of a second of a core: each is decoded when
    // it is first wanted, and the others one at a time after the first one.
    if (audio.musicStage >= 0) startTune(audio.musicStage);
  }
  function tune(n) {
    const t = soundManifest && soundManifest.music[n];
    if (!t) return Promise.resolve(null);
    if (!audio.tunes[n]) {
      audio.tunes[n] = loadBuffer('snd/' + t.file)
        .then((b) => (b ? { buffer: b, loopStart: t.loopStart, loopEnd: t.loopEnd } : null))
        .catch(() => null);
      if (!audio.decodingRest) {
        audio.decodingRest = true;
        audio.tunes[n].then(async () => { for (const m of Object.keys(soundManifest.music)) await tune(m); });
      }
    }
    return audio.tunes[n];
  }
  function two(n) { return String(n).padStart(2, '0'); }
  function startTune(stage) {
    if (!audio.ctx) return;
    tune(two(stage)).then((t) => {
      if (!t || audio.musicStage !== stage || audio.music) return;
      const src = audio.ctx.createBufferSource();
      src.buffer = t.buffer;
      src.loop = true;
      src.loopStart = t.loopStart;
      src.loopEnd = t.loopEnd;
      src.connect(audio.gain);
      src.start();
      audio.music = src;
    });
  }

  // ---------------------------------------------------------------- the canvas
  function fit() {
    const w = canvas.width, h = canvas.height;
    const full = document.fullscreenElement === canvas;
    const room = full ? [screen.width, screen.height] : [window.innerWidth, window.innerHeight - 40];
    const scale = Math.max(1, Math.floor(Math.min(room[0] / w, room[1] / h)));
    canvas.style.width = (w * scale) + 'px';
    canvas.style.height = (h * scale) + 'px';
  }
  window.addEventListener('resize', fit);
  document.addEventListener('fullscreenchange', fit);

  // ---------------------------------------------------------------- keyboard and gamepad
  function virtualKey(code) {
    if (/^Key[A-Z]$/.test(code)) return code.charCodeAt(3);
    if (/^Digit[0-9]$/.test(code)) return code.charCodeAt(5);
    if (/^F([1-9]|1[0-2])$/.test(code)) return 111 + Number(code.slice(1));
    return ({
      ArrowLeft: 37, ArrowUp: 38, ArrowRight: 39, ArrowDown: 40, Enter: 13, NumpadEnter: 13, Escape: 27,
      Tab: 9, Backspace: 8, Space: 32, ShiftLeft: 16, ShiftRight: 16, ControlLeft: 17, ControlRight: 17,
      AltLeft: 18, AltRight: 18, Pause: 19, PageUp: 33, PageDown: 34, End: 35, Home: 36, Insert: 45, Delete: 46,
    })[code] || 0;
  }
  window.addEventListener('keydown', (e) => {
    if (!running) return;
    if (e.altKey && (e.code === 'Enter' || e.code === 'NumpadEnter')) {
      if (!e.repeat) toggleFullScreen();
      e.preventDefault();
      return;
    }
    const vk = virtualKey(e.code);
    if (!vk) return;
    Module._zkw_key(vk, 1, e.repeat ? 1 : 0);
    if (e.key && e.key.length === 1 && !e.ctrlKey && !e.metaKey) withString(e.key, (s) => Module._zkw_text(s));
    e.preventDefault();
  });
  window.addEventListener('keyup', (e) => {
    if (!running) return;
    const vk = virtualKey(e.code);
    if (vk) { Module._zkw_key(vk, 0, 0); e.preventDefault(); }
  });
  window.addEventListener('blur', () => { if (running) Module._zkw_release_keys(); });

  // A standard gamepad's buttons in the game's order: A, B, X, Y, the shoulders,
  // Back, Start, the sticks, the centre button. The cross steers.
  const PAD_ORDER = [0, 1, 2, 3, 4, 5, 8, 9, 10, 11, 16];
  function pollPad() {
    const pads = navigator.getGamepads ? navigator.getGamepads() : [];
    const pad = Array.from(pads || []).find((p) => p && p.connected);
    if (!pad) { Module._zkw_pad(0, 32767, 32767, 0); return; }
    const pressed = (i) => !!(pad.buttons[i] && pad.buttons[i].pressed);
    const axis = (i) => Math.round(((pad.axes[i] || 0) + 1) * 32767.5);
    let x = axis(0), y = axis(1), buttons = 0;
    if (pad.mapping === 'standard') {
      const left = pressed(14), right = pressed(15), up = pressed(12), down = pressed(13);
      if (left !== right) x = left ? 0 : 65535;
      if (up !== down) y = up ? 0 : 65535;
      PAD_ORDER.forEach((b, i) => { if (pressed(b)) buttons |= 1 << i; });
    } else {
      pad.buttons.forEach((b, i) => { if (b.pressed && i < 31) buttons |= 1 << i; });
    }
    Module._zkw_pad(1, x, y, buttons);
  }

  // ---------------------------------------------------------------- the loop
  function frame(t) {
    if (!running) return;
    pollPad();
    Module._zkw_tick(t);
    if (Module._zkw_quit_requested()) {
      stopGame();
      return;
    }
    requestAnimationFrame(frame);
  }
  function startLoop() {
    running = true;
    $('panel').style.display = 'none';
    canvas.style.display = 'block';
    $('bar').style.display = 'flex';
    fit();
    canvas.focus();
    requestAnimationFrame(frame);
  }
  function stopGame() {
    running = false;
    ZK.stopMusic();
    if (document.fullscreenElement) document.exitFullscreen();
    canvas.style.display = 'none';
    $('bar').style.display = 'none';
    $('panel').style.display = 'block';
    readPanel();
    syncStorage();
  }
  function toggleFullScreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else canvas.requestFullscreen().catch(() => {});
  }

  // ---------------------------------------------------------------- the panel
  const PANEL = [['size1', 1], ['gusu', 2], ['check1', 4], ['check2', 8], ['check4', 16], ['check5', 32], ['check6', 64]];
  function readPanel() {
    const bits = Module._zkw_panel_bits();
    for (const [id, bit] of PANEL) $(id).checked = (bits & bit) !== 0;
    $('size0').checked = !(bits & 1);
    $('gusu').disabled = true;  // ticked only right after 640 x 480 is chosen
  }
  $('size0').addEventListener('change', () => { $('gusu').disabled = true; $('gusu').checked = false; });
  $('size1').addEventListener('change', () => { $('gusu').disabled = false; });
  $('start').addEventListener('click', () => {
    let bits = 0;
    for (const [id, bit] of PANEL) if ($(id).checked) bits |= bit;
    if (!(bits & 1)) bits &= ~2;
    const ctx = audioContext();
    if (ctx && ctx.state !== 'running') ctx.resume().catch(() => {});
    audio.sfxOff = (bits & 64) !== 0;
    if (!Module._zkw_start(bits)) {
      status('設定を保存できません: ' + str(Module._zkw_message()));
      return;
    }
    // The practice chosen beside START, if any ("3" or "3:2").
    const practice = $('practice').value.split(':');
    if (practice[0] && !Module._zkw_practice(Number(practice[0]), Number(practice[1] || 0)))
      status(str(Module._zkw_message()));
    startLoop();
  });

  // ---------------------------------------------------------------- replay files
  function download(bytes, name) {
    const url = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    const a = document.createElement('a');
    a.href = url;
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 10000);
  }
  function replayBytes() {
    const path = '/tmp/latest.zkr';
    if (!withString(path, (s) => Module._zkw_write_replay(s))) throw new Error(str(Module._zkw_message()));
    const bytes = Module.FS.readFile(path);
    Module.FS.unlink(path);
    return bytes;
  }
  $('download').addEventListener('click', () => {
    try { download(replayBytes(), 'ZelkaKaldenReplay.zkr'); } catch (e) { status(String(e.message || e)); }
  });
  function listReplays() {
    const box = $('replays');
    box.textContent = '';
    let names = [];
    try { names = Module.FS.readdir(HOME).filter((n) => n.toLowerCase().endsWith('.zkr')); } catch (e) { return; }
    for (const n of names) {
      const a = document.createElement('a');
      a.href = '#';
      a.textContent = n;
      a.title = 'ダウンロード';
      a.addEventListener('click', (e) => { e.preventDefault(); download(Module.FS.readFile(HOME + '/' + n), n); });
      box.appendChild(a);
    }
  }
  $('upload').addEventListener('change', async (e) => {
    const file = e.target.files[0];
    e.target.value = '';
    if (!file) return;
    status(await addReplayFile(file.name, new Uint8Array(await file.arrayBuffer())));
  });
  // A .zkr the player brought: checked, then stored for the replay menu's LOAD.
  async function addReplayFile(name, bytes) {
    const tmp = '/tmp/upload.zkr';
    Module.FS.writeFile(tmp, bytes);
    const ok = withString(tmp, (s) => Module._zkw_check_replay(s));
    Module.FS.unlink(tmp);
    if (!ok) return name + ': ' + str(Module._zkw_message());
    if (!/\.zkr$/i.test(name)) name += '.zkr';
    if (!withString(name, (s) => Module._zkw_check_replay_name(s)))
      return name + ': ' + str(Module._zkw_message());
    if (Module.FS.analyzePath(HOME + '/' + name).exists &&
        !window.confirm('すでに存在するファイルです。上書きしますか？\n' + name)) return '';
    Module.FS.writeFile(HOME + '/' + name, bytes);
    syncStorage();
    return name + ' を読み込みました（REPLAY → LOAD）';
  }

  function status(text) { $('status').textContent = text; }

  // ---------------------------------------------------------------- start-up
  async function ready() {
    try {
      const t0 = performance.now();
      Module.FS.chdir(HOME);
      lastSignature = storageSignature();
      await loadData();
      console.log('zelka-kalden: data ready in ' + Math.round(performance.now() - t0) + ' ms');
      // Sounds decode while the panel waits for START.
      loadSounds();
      readPanel();
      listReplays();
      $('loading').textContent = '';
      $('start').disabled = false;
      $('start').focus();
      document.body.dataset.ready = '1';
      // The tall pictures once the title is up (or the panel has waited a while), so
      // that unpacking them does not hold up the title's first frame.
      laterPictures = new Promise((resolve) => { titleShown = resolve; setTimeout(resolve, 3000); })
        .then(loadLaterPictures).then(() => { document.body.dataset.pictures = '1'; });
      laterPictures.catch((e) => status('ステージの画像を読めません: ' + (e.message || e)));
    } catch (e) {
      $('loading').textContent = 'ゲームのデータを読めません: ' + (e.message || e);
    }
  }
  let laterPictures = null, titleShown = null, textCanvas = null;

  return {
    ready,
    // ---- called by the game (src/platform/web/web_main.cpp)
    show(ptr, w, h) {
      if (canvas.width !== w || canvas.height !== h) {
        canvas.width = w;
        canvas.height = h;
        image = null;
        fit();
      }
      if (!image) image = ctx2d.createImageData(w, h);
      const src = new Uint32Array(Module.HEAPU8.buffer, ptr, w * h);
      const dst = new Uint32Array(image.data.buffer);
      for (let i = 0; i < src.length; i++) {
        const p = src[i];
        dst[i] = 0xFF000000 | ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >>> 16) & 0xFF);
      }
      ctx2d.putImageData(image, 0, 0);
      if (titleShown) { titleShown(); titleShown = null; }
    },
    caption(text) { document.title = 'ZELKA KALDEN ' + text; },
    playEffect(number, channel, loop) {
      if (audio.sfxOff || !audio.ctx) return;
      const buffer = audio.effects[number];
      const old = audio.voices[channel];
      if (old) { try { old.stop(); } catch (e) { /* already ended */ } }
      audio.voices[channel] = null;
      if (!buffer) return;  // a missing effect plays nothing
      const src = audio.ctx.createBufferSource();
      src.buffer = buffer;
      src.loop = loop && channel === 0;
      src.connect(audio.gain);
      src.start();
      audio.voices[channel] = src;
    },
    playMusic(stage) {
      ZK.stopMusic();
      audio.musicStage = stage;
      startTune(stage);
    },
    stopMusic() {
      if (audio.music) { try { audio.music.stop(); } catch (e) { /* already ended */ } }
      audio.music = null;
      audio.musicStage = -1;
    },
    confirm(text, caption) { return window.confirm(caption + '\n\n' + text); },
    tell(text, caption) { window.alert(caption + '\n\n' + text); },
    ask(prompt) { return window.prompt(prompt) || ''; },
    filesChanged() { syncStorage(); },
    textCoverage(text, size, italic) {
      const px = Math.max(1, Math.round(size * 96 / 72));
      // One canvas for every text (the debug overlay draws several a frame).
      if (!textCanvas) textCanvas = document.createElement('canvas');
      const c = textCanvas;
      const g = c.getContext('2d', { willReadFrequently: true });
      const font = (italic ? 'italic ' : '') + px + 'px "VL Gothic", "Noto Sans CJK JP", "IPAGothic", sans-serif';
      g.font = font;
      const w = Math.ceil(g.measureText(text).width) + 2, h = Math.ceil(px * 1.25) + 1;
      if (w <= 0 || w > 4096) return null;
      c.width = w;
      c.height = h;
      g.font = font;
      g.textBaseline = 'top';
      g.fillStyle = '#fff';
      g.fillText(text, 0, 0);
      const rgba = g.getImageData(0, 0, w, h).data;
      const data = new Uint8Array(w * h);
      for (let i = 0; i < data.length; i++) data[i] = rgba[i * 4 + 3];
      return { width: w, height: h, data };
    },
    // ---- for the browser test (scripts/web.sh --test); nothing on the page uses these
    test: {
      stateHash: () => str(Module._zkw_test_state_hash()),
      stateText: () => str(Module._zkw_test_state_text()),
      status: () => str(Module._zkw_test_status()),
      freeze: (on) => Module._zkw_test_freeze(on ? 1 : 0),
      traceFromNow: (on) => Module._zkw_test_trace_from_now(on ? 1 : 0),
      trace: () => str(Module._zkw_test_trace()),
      costs: () => str(Module._zkw_test_costs()),
      replayBytes: () => Array.from(replayBytes()),
      async playReplay(name, bytes, stage, debug, frames) {
        await laterPictures;
        const msg = await addReplayFile(name, new Uint8Array(bytes));
        const ok = withString(HOME + '/' + name, (s) => Module._zkw_test_play_replay(s, stage, debug ? 1 : 0, frames));
        if (!ok) throw new Error(msg + ' ' + str(Module._zkw_message()));
        if (!running) startLoop();
        return msg;
      },
      pixelsAt(x, y) { return Array.from(ctx2d.getImageData(x, y, 1, 1).data); },
      canvasSum() {
        const d = ctx2d.getImageData(0, 0, canvas.width, canvas.height).data;
        let lit = 0;
        for (let i = 0; i < d.length; i += 4) if (d[i] | d[i + 1] | d[i + 2]) lit++;
        return lit;
      },
    },
  };
})();

var Module = {
  preRun: [() => {
    // Settings and replays live in IndexedDB; the game starts once they are read.
    const FS = Module.FS;
    FS.mkdir('/home/zk');
    FS.mount(FS.filesystems.IDBFS, {}, '/home/zk');
    Module.addRunDependency('zk-storage');
    FS.syncfs(true, (err) => {
      if (err) console.warn('zelka-kalden: browser storage not read: ' + err);
      Module.removeRunDependency('zk-storage');
    });
  }],
  onRuntimeInitialized: () => ZK.ready(),
  print: (t) => console.log(t),
  printErr: (t) => console.warn(t),
};
