// The page's side of the browser edition: the settings panel, the canvas, keyboard,
// gamepads and touch, Web Audio, the browser storage, replay files and the score
// board. The game itself runs in zelka-kalden.wasm; its platform layer
// (src/platform/web) calls the ZK functions below and the page calls its zkw_*
// functions.
'use strict';

// ---------------------------------------------------------------- the page's texts
// The page's own words in both languages (the game draws its own). The browser's
// language chooses on the first visit (Japanese when it names none); the choice is
// remembered, and the language button changes it.
const TEXTS = {
  ja: {
    config: 'コンフィグ', sizeLegend: 'ゲーム画面サイズ', sizeTip: 'ゲーム画面の大きさです。',
    size0: '320×240（標準）', size0Tip: '標準のゲーム画面です。',
    size1: '640×480', size1Tip: '拡大されたゲーム画面になります。また、エフェクト描画が細やかになります。',
    gusu: '走査線表示', gusuTip: 'クラシカルな画面を再現します。CRTの方はどうぞ。',
    perf: 'パフォーマンス', perfTip: 'チェックを入れると動作が軽くなるかもしれません。',
    check1: 'エフェクト画像を表示しない', check1Tip: 'ゲームに直接関係の無いグラフィックをあまり表示しないようにします。',
    check2: 'リアルタイムエフェクトを描画しない', check2Tip: '稲妻や大型の爆発など、リアルタイムに描画しているエフェクトをオフにします。',
    check4: 'フレームスキップをする', check4Tip: 'どうしても、なにをやってもゲームが重いときは、仕方ないのでチェックを入れてみてください。',
    sound: '音', soundTip: 'チェックを入れると静かになるかもしれません。',
    check5: 'BGMを鳴らさない', check5Tip: 'BGMが邪魔な時にどうぞ。少し軽くなるかも。',
    check6: 'SEを鳴らさない', check6Tip: '効果音がいらない時にどうぞ。起動が早くなるかも。',
    startTip: '設定を保存し、ゲームを起動します。',
    loading: '読み込み中…', ready: '',
    language: 'English', languageTip: 'Show the page in English',
    fullscreen: '全画面', fullscreenTip: 'ゲーム画面だけを画面いっぱいに表示します（Alt+Enter）。',
    download: 'リプレイをダウンロード', downloadTip: '最後のゲームのリプレイを .zkr ファイルとして保存します。',
    upload: 'リプレイを読み込む', uploadTip: '.zkr ファイルを読み込み、REPLAY メニューの LOAD に加えます。',
    downloadOne: 'ダウンロード',
    keysTitle: '操作', keyMove: '移動', keyMoveKeys: '矢印キー', keyShot: 'ショット', keySpecial: 'スペシャル',
    keySlow: '低速', keyPause: 'ポーズ', keyLeave: 'ポーズ中: タイトルへ／終了', keyFast: 'リプレイ早送り',
    keyFull: '全画面', keyPad: 'パッド: Start ポーズ、Back もどる',
    titleHint: 'タイトルでは SHOT（{shot}）で始めます。',
    touchPause: 'ポーズ', touchBack: 'もどる', touchMove: 'ここをなぞって移動',
    landscape: '横向きにすると、ゲーム画面が大きくなります。',
    noStorage: 'この環境ではブラウザに保存できません。設定・ハイスコア・リプレイはこのページを閉じると消えます。',
    saveFailed: 'ブラウザに保存できませんでした（{why}）。次の保存でもう一度試みます。',
    saveRecovered: '保存できました。',
    loaded: '{name} を読み込みました（REPLAY → LOAD）',
    loadedNotKept: '{name} を読み込みました（REPLAY → LOAD）。このページを閉じると消えます。',
    loadedNotSaved: '{name} を読み込みましたが、ブラウザに保存できませんでした（{why}）。次の保存でもう一度試みます。',
    overwrite: 'すでに存在するファイルです。上書きしますか？\n{name}',
    noSounds: '音のデータがありません', noData: 'ゲームのデータを読めません: {why}',
    noPicture: 'ステージの画像を読めません: {why}', waitingPicture: 'ステージの画像を読み込み中…',
    settingsFailed: '設定を保存できません: {why}',
    watching: 'リプレイ {name} を再生しています。終わるとタイトルに戻ります。',
    watchFailed: 'リプレイを再生できません: {why}', watchOtherSite: 'ほかのサイトのリプレイは再生しません',
    clickForSound: 'クリックすると音が出ます。',
    boardTitle: 'スコアボード', boardName: '名前', boardUrl: 'ボードのURL',
    boardSubmit: 'スコアボードに送る', boardSubmitTip: '保存したリプレイをスコアボードに送ります。押すまで何も送りません。',
    boardNoUrl: 'ボードのURLを入れてください', boardNoName: '名前を入れてください（16文字まで）',
    boardSending: '{file} を送っています…', boardPending: '受付番号 {id}: 確認待ち…',
    boardAccepted: '受付番号 {id}: 認められました（スコア {score}、ステージ {stage}、{difficulty}）',
    boardRefused: '受付番号 {id}: 認められませんでした（{reason}）', boardError: '送れませんでした: {why}',
  },
  en: {
    config: 'Settings', sizeLegend: 'Game screen size', sizeTip: 'The size of the game screen.',
    size0: '320×240 (standard)', size0Tip: 'The standard game screen.',
    size1: '640×480', size1Tip: 'A larger game screen, with finer effects.',
    gusu: 'Scan lines', gusuTip: 'The look of an old tube screen.',
    perf: 'Performance', perfTip: 'Ticking these may make the game lighter.',
    check1: 'No effect pictures', check1Tip: 'Shows fewer pictures that do not matter to play.',
    check2: 'No real-time effects', check2Tip: 'Turns off the effects drawn as they happen, such as lightning and large blasts.',
    check4: 'Skip frames', check4Tip: 'Only when the game stays slow whatever else you try.',
    sound: 'Sound', soundTip: 'Ticking these makes the game quieter.',
    check5: 'No music', check5Tip: 'When the music is in the way. A little lighter, too.',
    check6: 'No sound effects', check6Tip: 'When you do not want the effects.',
    startTip: 'Saves the settings and starts the game.',
    loading: 'Loading…', ready: '',
    language: '日本語', languageTip: 'ページを日本語で表示します',
    fullscreen: 'Full screen', fullscreenTip: 'The game picture alone, as large as the screen allows (Alt+Enter).',
    download: 'Download the replay', downloadTip: 'Saves the replay of the latest game as a .zkr file.',
    upload: 'Load a replay', uploadTip: 'Adds a .zkr file to LOAD in the REPLAY menu.',
    downloadOne: 'Download',
    keysTitle: 'Controls', keyMove: 'Move', keyMoveKeys: 'Arrow keys', keyShot: 'Shot', keySpecial: 'Special',
    keySlow: 'Slow', keyPause: 'Pause', keyLeave: 'Paused: to the title / quit', keyFast: 'Replay fast-forward',
    keyFull: 'Full screen', keyPad: 'Pad: Start pauses, Back leaves',
    titleHint: 'On the title, SHOT ({shot}) starts.',
    touchPause: 'Pause', touchBack: 'Back', touchMove: 'Drag here to move',
    landscape: 'Turn the device sideways for a larger game picture.',
    noStorage: 'This browser cannot keep anything here: settings, hi-score and replays are lost when the page closes.',
    saveFailed: 'Could not save in the browser ({why}). Trying again at the next save.',
    saveRecovered: 'Saved.',
    loaded: '{name} is loaded (REPLAY → LOAD)',
    loadedNotKept: '{name} is loaded (REPLAY → LOAD). It is lost when the page closes.',
    loadedNotSaved: '{name} is loaded, but could not be saved in the browser ({why}). Trying again at the next save.',
    overwrite: 'That file exists. Overwrite it?\n{name}',
    noSounds: 'No sound data', noData: 'Cannot read the game data: {why}',
    noPicture: 'Cannot read a stage picture: {why}', waitingPicture: 'Loading the stage picture…',
    settingsFailed: 'Cannot save the settings: {why}',
    watching: 'Playing the replay {name}. The title follows when it ends.',
    watchFailed: 'Cannot play the replay: {why}', watchOtherSite: 'Replays from other sites are not played',
    clickForSound: 'Click for sound.',
    boardTitle: 'Score board', boardName: 'Name', boardUrl: 'Board address',
    boardSubmit: 'Submit to the board', boardSubmitTip: 'Sends the saved replay to the score board. Nothing is sent until you click.',
    boardNoUrl: 'Enter the board\'s address', boardNoName: 'Enter a name (up to 16 characters)',
    boardSending: 'Sending {file}…', boardPending: 'Entry {id}: being checked…',
    boardAccepted: 'Entry {id}: accepted (score {score}, stage {stage}, {difficulty})',
    boardRefused: 'Entry {id}: refused ({reason})', boardError: 'Could not send: {why}',
  },
};
const LANG = (() => {
  let kept = null;
  try { kept = localStorage.getItem('zk-language'); } catch (e) { /* no storage: the browser decides */ }
  if (kept === 'ja' || kept === 'en') return kept;
  const wanted = (navigator.languages && navigator.languages[0]) || navigator.language || '';
  const lang = !wanted || /^ja/i.test(wanted) ? 'ja' : 'en';
  try { localStorage.setItem('zk-language', lang); } catch (e) { /* not remembered */ }
  return lang;
})();
function t(key, values = {}) {
  const text = TEXTS[LANG][key];
  return (text === undefined ? key : text).replace(/\{(\w+)\}/g, (m, k) => (k in values ? String(values[k]) : m));
}

const ZK = (() => {
  const HOME = '/home/zk';  // settings and replays, kept in IndexedDB
  const $ = (id) => document.getElementById(id);
  const canvas = $('screen');
  const ctx2d = canvas.getContext('2d', { alpha: false });
  let image = null;
  let running = false;
  let soundManifest = null;
  let runtimeReady = false;
  const params = new URLSearchParams(location.search);

  function applyTexts() {
    document.documentElement.lang = LANG;
    for (const el of document.querySelectorAll('[data-t]')) el.textContent = t(el.dataset.t);
    for (const el of document.querySelectorAll('[data-tip]')) el.title = t(el.dataset.tip);
  }
  applyTexts();
  $('language').addEventListener('click', () => {
    try { localStorage.setItem('zk-language', LANG === 'ja' ? 'en' : 'ja'); } catch (e) { return; }
    location.reload();
  });

  function status(text) { $('status').textContent = text; }
  function notice(text) { $('notice').textContent = text; $('notice').style.display = text ? 'block' : 'none'; }

  // ---------------------------------------------------------------- storage
  // The files of HOME live in memory while the page runs and in IndexedDB between
  // visits, in the same records Emscripten's IDBFS wrote (so older visits' files
  // are found). Several tabs may be open: each writes only the files it changed,
  // one tab at a time (a Web Lock), and tells the others (a BroadcastChannel), who
  // take the new files in. The hi-score in config.cfg is never lowered: the stored
  // one is read in the same transaction that writes, and wins when higher.
  const DB_NAME = HOME, DB_VERSION = 21, STORE = 'FILE_DATA';
  const OWN_FILE = /^(config\.cfg|zelka-kalden\.ini|[^.][^/]*\.zkr)$/i;
  const storage = { db: null, synced: new Map(), queue: Promise.resolve(true), failed: false, why: '',
    lastTried: '', channel: null };

  function openDb() {
    return new Promise((resolve) => {
      let idb = null;
      try { idb = window.indexedDB; } catch (e) { idb = null; }
      if (!idb) { resolve(null); return; }
      // A browser that never answers (some private modes) counts as none.
      const timer = setTimeout(() => resolve(null), 4000);
      let req;
      try { req = idb.open(DB_NAME, DB_VERSION); } catch (e) { clearTimeout(timer); resolve(null); return; }
      req.onupgradeneeded = () => {
        const db = req.result;
        if (!db.objectStoreNames.contains(STORE)) db.createObjectStore(STORE).createIndex('timestamp', 'timestamp', { unique: false });
      };
      req.onsuccess = () => { clearTimeout(timer); resolve(req.result); };
      req.onerror = () => { clearTimeout(timer); resolve(null); };
      req.onblocked = () => { clearTimeout(timer); resolve(null); };
    });
  }
  function request(r) {
    return new Promise((resolve, reject) => { r.onsuccess = () => resolve(r.result); r.onerror = () => reject(r.error); });
  }
  // The stored records of HOME's own files: name -> record.
  async function readStored(names) {
    const os = storage.db.transaction(STORE, 'readonly').objectStore(STORE);
    const out = new Map();
    if (names) {
      for (const n of names) {
        const r = await request(os.get(HOME + '/' + n));
        out.set(n, r && r.contents ? r : null);
      }
      return out;
    }
    const keys = await request(os.getAllKeys());
    const values = await request(storage.db.transaction(STORE, 'readonly').objectStore(STORE).getAll());
    keys.forEach((k, i) => {
      const name = String(k).startsWith(HOME + '/') ? String(k).slice(HOME.length + 1) : '';
      if (OWN_FILE.test(name) && values[i] && values[i].contents) out.set(name, values[i]);
    });
    return out;
  }
  const FS = () => Module.FS;
  function signature(name) {
    try {
      const st = FS().stat(HOME + '/' + name);
      return st.size + ':' + st.mtime.getTime();
    } catch (e) { return null; }
  }
  function localFiles() {
    const out = new Map();
    try {
      for (const n of FS().readdir(HOME)) if (OWN_FILE.test(n)) out.set(n, signature(n));
    } catch (e) { /* no folder yet */ }
    return out;
  }
  function putLocal(name, record) {
    const path = HOME + '/' + name;
    FS().writeFile(path, new Uint8Array(record.contents));
    const when = new Date(record.timestamp || Date.now()).getTime();
    try { FS().utime(path, when, when); } catch (e) { /* the time is only for the signature */ }
    storage.synced.set(name, signature(name));
  }
  const hiScoreOf = (b) => (b && b.length >= 12 ? (b[8] | (b[9] << 8) | (b[10] << 16) | (b[11] << 24)) : 0);

  // Before the game starts: the stored files into memory.
  async function loadStorage() {
    FS().mkdir(HOME);
    storage.db = await openDb();
    if (!storage.db) { notice(t('noStorage')); return; }
    try {
      for (const [name, record] of await readStored(null)) putLocal(name, record);
    } catch (e) {
      status(t('saveFailed', { why: e.name || e }));
    }
    if (window.BroadcastChannel) {
      storage.channel = new BroadcastChannel('zelka-kalden-storage');
      storage.channel.onmessage = (e) => takeOthersFiles(e.data).catch(() => {});
    }
  }

  const withLock = (f) => (navigator.locks && navigator.locks.request ? navigator.locks.request('zelka-kalden-storage', f) : f());

  // Writes the files this tab changed (and removes those it removed). Resolves true
  // when everything is stored; false when nothing can be kept or a write failed
  // (the player is told; the files stay marked as unsaved for the next save).
  function save() {
    storage.queue = storage.queue.then(saveNow, saveNow);
    return storage.queue;
  }
  async function saveNow() {
    if (!storage.db) return false;
    const local = localFiles();
    storage.lastTried = [...local].join('/');
    const changed = [...local].filter(([n, sig]) => storage.synced.get(n) !== sig).map(([n]) => n);
    const removed = [...storage.synced.keys()].filter((n) => !local.has(n));
    if (!changed.length && !removed.length) return !storage.failed;
    try {
      await withLock(() => writeStored(changed, removed));
    } catch (e) {
      storage.failed = true;
      storage.why = (e && (e.name || e.message)) || String(e);
      status(t('saveFailed', { why: storage.why }));
      return false;
    }
    for (const n of changed) storage.synced.set(n, signature(n));
    for (const n of removed) storage.synced.delete(n);
    if (storage.failed) { storage.failed = false; status(t('saveRecovered')); }
    if (storage.channel) storage.channel.postMessage({ changed, removed });
    listReplays();
    return true;
  }
  function writeStored(changed, removed) {
    return new Promise((resolve, reject) => {
      const tx = storage.db.transaction(STORE, 'readwrite');
      const os = tx.objectStore(STORE);
      tx.oncomplete = () => resolve();
      tx.onerror = () => reject(tx.error);
      tx.onabort = () => reject(tx.error || new DOMException('aborted', 'AbortError'));
      const put = (path, bytes) => {
        const st = FS().stat(path);
        os.put({ timestamp: st.mtime, mode: st.mode, contents: bytes }, path);
      };
      try {
        for (const n of changed) {
          const path = HOME + '/' + n;
          const bytes = FS().readFile(path);
          if (n.toLowerCase() !== 'config.cfg') { put(path, bytes); continue; }
          // Another tab may have stored a higher hi-score since this one read it.
          const r = os.get(path);
          r.onsuccess = () => {
            try {
              const stored = r.result && r.result.contents;
              if (stored && bytes.length >= 12 && hiScoreOf(stored) > hiScoreOf(bytes)) {
                bytes.set(stored.subarray(8, 12), 8);
                FS().writeFile(path, bytes);
              }
              put(path, bytes);
            } catch (e) { reject(e); try { tx.abort(); } catch (x) { /* already over */ } }
          };
        }
        for (const n of removed) os.delete(HOME + '/' + n);
      } catch (e) {
        reject(e);
        try { tx.abort(); } catch (x) { /* already over */ }
      }
    });
  }
  // Another tab stored files: take them in unless this tab has its own unsaved
  // change of the same file (its next save merges the hi-score).
  async function takeOthersFiles(msg) {
    if (!storage.db || !msg) return;
    const names = (msg.changed || []).filter((n) => OWN_FILE.test(n));
    const stored = await readStored(names);
    for (const n of names) {
      const mine = signature(n);
      if (mine !== null && storage.synced.get(n) !== mine) continue;
      const r = stored.get(n);
      if (r) putLocal(n, r);
      knownReplays.add(n);  // saved by another tab: offered to the board there
    }
    for (const n of msg.removed || []) {
      if (!OWN_FILE.test(n) || signature(n) !== storage.synced.get(n)) continue;
      try { FS().unlink(HOME + '/' + n); } catch (e) { /* gone already */ }
      storage.synced.delete(n);
    }
    listReplays();
  }
  // The replay menu writes its files itself: look for changes now and then (a
  // failed save is tried again when something changes, or at the game's next save).
  setInterval(() => {
    if (!runtimeReady) return;
    offerNewReplays();
    if (!storage.db) return;
    const now = [...localFiles()].join('/');
    if (now !== storage.lastTried) save();
  }, 1000);

  // ---------------------------------------------------------------- pictures and data
  // The pictures are gzip-compressed RGB files (NAME.WIDTHxHEIGHT.rgb.gz). A worker
  // fetches and unpacks them into the game's pixel form, so the page's thread only
  // copies them into the game. The title's pictures come first; the tall stage
  // pictures only when the game is about to want one.
  const pictures = { list: null, worker: null, waiting: new Map(), early: null, started: new Set() };
  function pictureWorker() {
    if (!pictures.worker) {
      pictures.worker = new Worker('pictures.js');
      pictures.worker.onmessage = (e) => {
        const w = pictures.waiting.get(e.data.name);
        pictures.waiting.delete(e.data.name);
        if (w) (e.data.error ? w.reject(new Error(e.data.error)) : w.resolve(e.data));
      };
    }
    return pictures.worker;
  }
  function fetchPicture(p) {
    return new Promise((resolve, reject) => {
      pictures.waiting.set(p.name, { resolve, reject });
      pictureWorker().postMessage({ url: new URL('pictures/' + p.file, location.href).href, name: p.name,
        width: p.width, height: p.height });
    });
  }
  function addPicture(pic) {
    const ptr = Module._zkw_picture_room(pic.width, pic.height);
    if (!ptr) throw new Error(pic.name + ': no room for ' + pic.width + 'x' + pic.height);
    new Uint32Array(Module.HEAPU8.buffer, ptr, pic.width * pic.height).set(pic.pixels);
    if (!withString(pic.name, (s) => Module._zkw_add_picture(s))) throw new Error(pic.name + ': not a picture of the game');
  }
  // Started as soon as the page is read, beside the game's own download.
  const pictureList = fetch('pictures/list.json').then((r) => {
    if (!r.ok) throw new Error('pictures/list.json: ' + r.status);
    return r.json();
  });
  const earlyPictures = pictureList.then((list) => {
    pictures.list = list;
    return Promise.all(list.filter((p) => !p.late).map((p) => fetchPicture(p).then((pic) => { progress.step(); return pic; })));
  });
  // A late stage picture the game wants (it tells which, see WebLatePictures).
  function wantPicture(stage) {
    const p = pictures.list && pictures.list.find((x) => x.late && x.name === 'stage' + stage);
    if (!p || pictures.started.has(p.name)) return;
    pictures.started.add(p.name);
    fetchPicture(p).then(addPicture).then(() => {
      const left = pictures.list.filter((x) => x.late && !pictures.started.has(x.name)).length;
      if (!left) document.body.dataset.pictures = '1';
    }).catch((e) => {
      pictures.started.delete(p.name);
      status(t('noPicture', { why: e.message || e }));
      setTimeout(() => wantPicture(stage), 3000);
    });
  }

  function withString(text, f) {
    const n = Module.lengthBytesUTF8(text) + 1;
    const p = Module._malloc(n);
    Module.stringToUTF8(text, p, n);
    try { return f(p); } finally { Module._free(p); }
  }
  const str = (p) => Module.UTF8ToString(p);

  // ---------------------------------------------------------------- the progress bar
  const progress = {
    done: 0, total: 1, data: 0,
    step() { this.done++; this.show(); },
    show() {
      const bar = $('progress');
      bar.max = 100;
      bar.value = Math.min(100, Math.round(100 * (this.done + this.data) / (this.total + 1)));
    },
  };
  pictureList.then((list) => { progress.total = 1 + list.filter((p) => !p.late).length; progress.show(); }).catch(() => {});

  // ---------------------------------------------------------------- sound
  const audio = { ctx: null, gain: null, effects: {}, voices: [], music: null, musicStage: -1, tunes: {},
    sfxOff: false, heldByFocus: false };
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
    // The browser decodes off the page's thread.
    return await ctx.decodeAudioData(await r.arrayBuffer());
  }
  async function loadSounds() {
    try {
      const r = await fetch('snd/sounds.json');
      soundManifest = await r.json();
    } catch (e) {
      status(t('noSounds'));
      return;
    }
    for (const n of soundManifest.effects)
      loadBuffer('snd/zkse' + n + '.wav').then((b) => { if (b) audio.effects[n] = b; }).catch(() => {});
    if (audio.musicStage >= 0) startTune(audio.musicStage);
  }
  // A tune is fetched and decoded when it is first played (a megabyte each).
  function tune(n) {
    const t = soundManifest && soundManifest.music[n];
    if (!t) return Promise.resolve(null);
    if (!audio.tunes[n]) {
      audio.tunes[n] = loadBuffer('snd/' + t.file)
        .then((b) => (b ? { buffer: b, loopStart: t.loopStart, loopEnd: t.loopEnd } : null))
        .catch(() => { delete audio.tunes[n]; return null; });
    }
    return audio.tunes[n];
  }
  function two(n) { return String(n).padStart(2, '0'); }
  function startTune(stage) {
    if (!audio.ctx) return;
    tune(two(stage)).then((tn) => {
      if (!tn || audio.musicStage !== stage || audio.music) return;
      const src = audio.ctx.createBufferSource();
      src.buffer = tn.buffer;
      src.loop = true;
      src.loopStart = tn.loopStart;
      src.loopEnd = tn.loopEnd;
      src.connect(audio.gain);
      src.start();
      audio.music = src;
    });
  }
  function resumeAudio() {
    const ctx = audio.ctx;
    if (ctx && ctx.state !== 'running' && !audio.heldByFocus) ctx.resume().catch(() => {});
  }

  // ---------------------------------------------------------------- the canvas
  // The picture is shown at a whole number of device pixels per game pixel (so at
  // 125 % or 150 % display scaling every game pixel is as wide as the next), the
  // largest that fits, on a whole device pixel.
  const frame = $('frame');
  function fit() {
    const w = canvas.width, h = canvas.height;
    const dpr = window.devicePixelRatio || 1;
    const full = document.fullscreenElement === frame;
    let roomW, roomH;
    if (full) {
      roomW = frame.clientWidth || window.innerWidth;
      roomH = frame.clientHeight || window.innerHeight;
    } else {
      const side = ['keys', 'touch-left', 'touch-right'].reduce((sum, id) => sum + ($(id).offsetWidth || 0), 0);
      roomW = Math.max(w / dpr, document.documentElement.clientWidth - side - 8);
      roomH = Math.max(h / dpr, window.innerHeight - ($('bar').offsetHeight || 0) - ($('hint').offsetHeight || 0) - 8);
    }
    const k = Math.max(1, Math.floor(Math.min(roomW * dpr / w, roomH * dpr / h) + 1e-9));
    canvas.style.width = (w * k / dpr) + 'px';
    canvas.style.height = (h * k / dpr) + 'px';
    const left = full ? Math.floor((roomW * dpr - w * k) / 2) / dpr : 0;
    const top = full ? Math.floor((roomH * dpr - h * k) / 2) / dpr : 0;
    canvas.style.marginLeft = left + 'px';
    canvas.style.marginTop = top + 'px';
    canvas.dataset.factor = String(k);
  }
  window.addEventListener('resize', fit);
  document.addEventListener('fullscreenchange', fit);
  // A change of display scaling (a window moved to another screen, the page zoomed).
  (function watchScale() {
    const mq = matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
    mq.addEventListener('change', () => { fit(); watchScale(); }, { once: true });
  })();
  function toggleFullScreen() {
    if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
    else frame.requestFullscreen().catch(() => {});
    canvas.focus();
  }
  $('fullscreen').addEventListener('click', toggleFullScreen);

  // ---------------------------------------------------------------- the keys beside the game
  let shownKeys = '';
  function showKeys() {
    if (!runtimeReady) return;
    const keys = str(Module._zkw_button_keys());
    if (keys === shownKeys) return;
    shownKeys = keys;
    const [shot, special, slow] = keys.split(' ');
    const rows = [[t('keyMove'), t('keyMoveKeys')], [t('keyShot'), shot], [t('keySpecial'), special],
      [t('keySlow'), slow], [t('keyPause'), 'P / Esc'], [t('keyLeave'), 'Esc / F4'], [t('keyFast'), 'Tab'],
      [t('keyFull'), 'Alt+Enter']];
    const table = $('keytable');
    table.textContent = '';
    for (const [what, key] of rows) {
      const tr = table.insertRow();
      tr.insertCell().textContent = what;
      const kbd = document.createElement('kbd');
      kbd.textContent = key;
      tr.insertCell().appendChild(kbd);
    }
    $('keyhint').textContent = t('titleHint', { shot });
    for (const [id, key] of [['tshot', shot], ['tspecial', special], ['tslow', slow]])
      $(id).dataset.key = key;
  }

  // ---------------------------------------------------------------- keyboard, gamepad, focus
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
    if (e.target && (e.target.tagName === 'INPUT' && e.target.type === 'text')) return;  // the board's name box
    resumeAudio();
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
  // A player who turns to another window or tab finds the game paused (it waits for
  // P or the pad's Start) and silent until it goes on.
  function lostFocus() {
    if (!running) return;
    Module._zkw_release_keys();
    Module._zkw_focus_lost();
    touchRelease();
    if (Module._zkw_paused() && audio.ctx) {
      audio.heldByFocus = true;
      audio.ctx.suspend().catch(() => {});
    }
  }
  window.addEventListener('blur', lostFocus);
  document.addEventListener('visibilitychange', () => { if (document.visibilityState === 'hidden') lostFocus(); });

  // A standard gamepad's buttons in the game's order: A, B, X, Y, the shoulders,
  // (Back, Start: window keys, below), the sticks, the centre button. The cross steers.
  const PAD_ORDER = [0, 1, 2, 3, 4, 5, -1, -1, 10, 11, 16];
  const padHeld = { start: false, back: false };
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
      PAD_ORDER.forEach((b, i) => { if (b >= 0 && pressed(b)) buttons |= 1 << i; });
      // Start pauses and resumes, Back does what Esc does, as on the desktop.
      const start = pressed(9), back = pressed(8);
      if (start && !padHeld.start) { resumeAudio(); Module._zkw_pad_key(0); }
      if (back && !padHeld.back) Module._zkw_pad_key(1);
      padHeld.start = start;
      padHeld.back = back;
    } else {
      pad.buttons.forEach((b, i) => { if (b.pressed && i < 31) buttons |= 1 << i; });
    }
    if (buttons) resumeAudio();
    Module._zkw_pad(1, x, y, buttons);
  }

  // ---------------------------------------------------------------- touch
  // A relative drag on the left steers (the finger's way from where it came down);
  // SHOT, SPECIAL and SLOW on the right hold the keys those buttons are on, so a game
  // played by touch is recorded as any game is. Pointer events: a mouse works too.
  const touch = { dx: 0, dy: 0, buttons: 0, drag: null };
  function touchSend() { if (runtimeReady) Module._zkw_touch(touch.dx, touch.dy, touch.buttons); }
  function touchRelease() { touch.dx = touch.dy = touch.buttons = 0; touch.drag = null; touchSend(); }
  function touchUi(on) {
    document.body.classList.toggle('touch', on);
    fit();
  }
  const DEAD = 8, REACH = 36;  // CSS pixels
  const move = $('tmove');
  move.addEventListener('pointerdown', (e) => {
    e.preventDefault();
    move.setPointerCapture(e.pointerId);
    touch.drag = { id: e.pointerId, x: e.clientX, y: e.clientY };
    resumeAudio();
  });
  move.addEventListener('pointermove', (e) => {
    const d = touch.drag;
    if (!d || d.id !== e.pointerId) return;
    // The origin follows a finger that went far, so turning back answers at once.
    const axis = (v, o) => (v - o > DEAD ? 1 : v - o < -DEAD ? -1 : 0);
    const follow = (v, o) => (v - o > REACH ? v - REACH : v - o < -REACH ? v + REACH : o);
    d.x = follow(e.clientX, d.x);
    d.y = follow(e.clientY, d.y);
    touch.dx = axis(e.clientX, d.x);
    touch.dy = axis(e.clientY, d.y);
    touchSend();
  });
  for (const ev of ['pointerup', 'pointercancel', 'lostpointercapture']) {
    move.addEventListener(ev, (e) => {
      if (!touch.drag || touch.drag.id !== e.pointerId) return;
      touch.drag = null;
      touch.dx = touch.dy = 0;
      touchSend();
    });
  }
  for (const [id, bit] of [['tshot', 1], ['tspecial', 2], ['tslow', 4]]) {
    const b = $(id);
    b.addEventListener('pointerdown', (e) => {
      e.preventDefault();
      b.setPointerCapture(e.pointerId);
      touch.buttons |= bit;
      touchSend();
      resumeAudio();
    });
    for (const ev of ['pointerup', 'pointercancel', 'lostpointercapture'])
      b.addEventListener(ev, () => { touch.buttons &= ~bit; touchSend(); });
  }
  for (const [id, vk] of [['tpause', 80], ['tback', 27]]) {
    $(id).addEventListener('pointerdown', (e) => {
      e.preventDefault();
      if (!running) return;
      resumeAudio();
      Module._zkw_key(vk, 1, 0);
      Module._zkw_key(vk, 0, 0);
    });
  }
  const coarse = matchMedia('(pointer: coarse)');
  if (coarse.matches || params.get('touch') === '1') touchUi(true);
  coarse.addEventListener('change', () => touchUi(coarse.matches));
  window.addEventListener('touchstart', () => { if (!document.body.classList.contains('touch')) touchUi(true); },
    { passive: true, once: true });
  for (const el of [move, $('touch-right')]) el.addEventListener('contextmenu', (e) => e.preventDefault());

  // ---------------------------------------------------------------- the loop
  let frames = 0, waitingShown = false;
  let tickLog = null, lastTickTime = 0;  // the browser test's figures: [work ms, interval ms]
  function tick(time) {
    if (!running) return;
    const began = performance.now();
    if (tickLog) { tickLog.push([0, lastTickTime ? time - lastTickTime : 0]); lastTickTime = time; }
    pollPad();
    const ran = Module._zkw_tick(time);
    if (ran < 0 !== waitingShown) {
      waitingShown = ran < 0;
      $('waiting').textContent = waitingShown ? t('waitingPicture') : '';
    }
    if (Module._zkw_quit_requested()) {
      stopGame();
      return;
    }
    if (audio.heldByFocus && !Module._zkw_paused() && !document.hidden) {
      audio.heldByFocus = false;
      resumeAudio();
    }
    if (++frames % 30 === 0) showKeys();
    if (tickLog) tickLog[tickLog.length - 1][0] = performance.now() - began;
    requestAnimationFrame(tick);
  }
  function startLoop() {
    running = true;
    $('panel').style.display = 'none';
    document.body.classList.add('playing');
    showKeys();
    fit();
    canvas.focus();
    requestAnimationFrame(tick);
  }
  function stopGame() {
    running = false;
    touchRelease();
    ZK.stopMusic();
    if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
    document.body.classList.remove('playing');
    $('panel').style.display = 'block';
    readPanel();
    save();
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
      status(t('settingsFailed', { why: str(Module._zkw_message()) }));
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
  function replayNames() {
    try { return Module.FS.readdir(HOME).filter((n) => n.toLowerCase().endsWith('.zkr') && OWN_FILE.test(n)); } catch (e) { return []; }
  }
  function listReplays() {
    if (!runtimeReady) return;
    const box = $('replays');
    box.textContent = '';
    for (const n of replayNames()) {
      const a = document.createElement('a');
      a.href = '#';
      a.textContent = n;
      a.title = t('downloadOne');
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
  // A .zkr the player brought: checked, then stored for the replay menu's LOAD. The
  // answer says whether it was kept.
  async function addReplayFile(name, bytes) {
    const tmp = '/tmp/upload.zkr';
    Module.FS.writeFile(tmp, bytes);
    const ok = withString(tmp, (s) => Module._zkw_check_replay(s));
    Module.FS.unlink(tmp);
    if (!ok) return name + ': ' + str(Module._zkw_message());
    if (!/\.zkr$/i.test(name)) name += '.zkr';
    if (!withString(name, (s) => Module._zkw_check_replay_name(s)))
      return name + ': ' + str(Module._zkw_message());
    if (Module.FS.analyzePath(HOME + '/' + name).exists && !window.confirm(t('overwrite', { name }))) return '';
    Module.FS.writeFile(HOME + '/' + name, bytes);
    knownReplays.add(name);  // brought, not saved by a game: nothing to offer the board
    listReplays();
    if (!storage.db) return t('loadedNotKept', { name });
    return (await save()) ? t('loaded', { name }) : t('loadedNotSaved', { name, why: storage.why });
  }

  // ---------------------------------------------------------------- the score board
  // Offered once the replay menu saved a replay; nothing is sent until the player
  // clicks. The board is the site's own when it serves this page (under /play/), or
  // the address the player gives.
  const knownReplays = new Set();
  let boardFile = '';
  function offerNewReplays() {
    if (!runtimeReady) return;
    for (const n of replayNames()) {
      if (knownReplays.has(n)) continue;
      knownReplays.add(n);
      boardFile = n;
      $('board').style.display = 'flex';
      $('boardfile').textContent = n;
    }
  }
  function boardBase() {
    const typed = $('boardurl').value.trim();
    if (typed) return typed.replace(/\/+$/, '');
    return /\/play\/$/.test(location.pathname) || /\/play\/index\.html$/.test(location.pathname) ? location.origin : '';
  }
  (function restoreBoard() {
    try {
      $('boardurl').value = localStorage.getItem('zk-board-url') || '';
      $('boardname').value = localStorage.getItem('zk-board-name') || '';
    } catch (e) { /* not remembered */ }
    if (!$('boardurl').value && /\/play\//.test(location.pathname)) $('boardurl').placeholder = location.origin;
  })();
  async function submitToBoard() {
    const base = boardBase();
    const name = $('boardname').value.trim();
    const say = (text) => { $('boardstatus').textContent = text; };
    if (!base) { say(t('boardNoUrl')); return; }
    if (!name || [...name].length > 16) { say(t('boardNoName')); return; }
    try {
      localStorage.setItem('zk-board-name', name);
      if ($('boardurl').value.trim()) localStorage.setItem('zk-board-url', $('boardurl').value.trim());
    } catch (e) { /* not remembered */ }
    let bytes;
    try { bytes = Module.FS.readFile(HOME + '/' + boardFile); } catch (e) { say(t('boardError', { why: e.message || e })); return; }
    say(t('boardSending', { file: boardFile }));
    try {
      const r = await fetch(base + '/api/v1/scores?name=' + encodeURIComponent(name),
        { method: 'POST', body: bytes, headers: { 'Content-Type': 'application/octet-stream' } });
      const j = await r.json().catch(() => ({}));
      if (!r.ok) throw new Error(j.error || ('HTTP ' + r.status));
      const id = j.id;
      $('board').dataset.entry = String(id);
      for (let i = 0; i < 600; i++) {
        const s = await (await fetch(base + '/api/v1/scores/' + encodeURIComponent(id))).json();
        $('board').dataset.state = s.status;
        if (s.status === 'accepted') {
          say(t('boardAccepted', { id, score: s.score, stage: s.stage_reached, difficulty: s.difficulty }));
          return;
        }
        if (s.status === 'refused') { say(t('boardRefused', { id, reason: s.reason })); return; }
        say(t('boardPending', { id }));
        await new Promise((res) => setTimeout(res, 1000));
      }
    } catch (e) {
      say(t('boardError', { why: e.message || e }));
    }
  }
  $('boardsubmit').addEventListener('click', submitToBoard);

  // ---------------------------------------------------------------- a replay by its address
  // ?replay=URL (the board's "watch" links): a .zkr of this site, played from stage
  // one; the title follows.
  async function watchReplay(address) {
    let url;
    try { url = new URL(address, location.href); } catch (e) { status(t('watchFailed', { why: address })); return false; }
    if (url.origin !== location.origin) { status(t('watchFailed', { why: t('watchOtherSite') })); return false; }
    try {
      const r = await fetch(url.href);
      if (!r.ok) throw new Error('HTTP ' + r.status);
      const bytes = new Uint8Array(await r.arrayBuffer());
      const path = '/tmp/watch.zkr';
      Module.FS.writeFile(path, bytes);
      const ok = withString(path, (s) => Module._zkw_watch_replay(s));
      Module.FS.unlink(path);
      if (!ok) throw new Error(str(Module._zkw_message()));
    } catch (e) {
      status(t('watchFailed', { why: e.message || e }));
      return false;
    }
    const ctx = audioContext();
    if (ctx && ctx.state !== 'running') {
      ctx.resume().catch(() => {});
      if (ctx.state !== 'running') status(t('clickForSound'));
    }
    status(t('watching', { name: url.pathname.split('/').pop() }));
    document.body.dataset.watching = '1';
    startLoop();
    return true;
  }
  window.addEventListener('pointerdown', () => resumeAudio());

  // ---------------------------------------------------------------- start-up
  async function ready() {
    try {
      const t0 = performance.now();
      Module.FS.chdir(HOME);
      for (const p of await pictureList)
        if (p.late) Module._zkw_late_picture(Number(p.name.slice(5)), p.height);
      for (const pic of await earlyPictures) addPicture(pic);
      withString('/data/stages', (s) => Module._zkw_load_scripts(s));
      withString(LANG, (s) => Module._zkw_set_language(s));
      runtimeReady = true;
      console.log('zelka-kalden: data ready in ' + Math.round(performance.now() - t0) + ' ms');
      for (const n of replayNames()) knownReplays.add(n);
      readPanel();
      listReplays();
      showKeys();
      $('loading').textContent = t('ready');
      $('progress').value = 100;
      $('progress').style.display = 'none';
      $('start').disabled = false;
      $('start').focus();
      document.body.dataset.ready = '1';
      storage.lastTried = [...localFiles()].join('/');
      // Sounds decode while the panel waits for START.
      loadSounds();
      if (params.get('replay')) await watchReplay(params.get('replay'));
    } catch (e) {
      $('loading').textContent = t('noData', { why: e.message || e });
    }
  }
  if ('serviceWorker' in navigator && location.protocol !== 'file:' && params.get('sw') !== '0') {
    window.addEventListener('load', () => {
      navigator.serviceWorker.register('sw.js').then(() => navigator.serviceWorker.ready)
        .then(() => { document.body.dataset.offline = '1'; }).catch(() => {});
    });
  }

  return {
    ready, loadStorage, progress,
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
    filesChanged() { save(); },
    wantPicture,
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
      stageEnds: () => str(Module._zkw_test_stage_ends()),
      turbo: (n) => Module._zkw_test_turbo(n),
      saveSettings: (hi) => Module._zkw_test_save_settings(hi),
      hiScore: () => Module._zkw_test_hi_score(),
      saved: () => storage.queue,
      audioState: () => (audio.ctx ? audio.ctx.state : 'none'),
      music: () => audio.musicStage,
      language: () => LANG,
      async storedFiles() {
        if (!storage.db) return null;
        const out = {};
        for (const [n, r] of await readStored(null)) out[n] = Array.from(r.contents);
        return out;
      },
      replayBytes: () => Array.from(replayBytes()),
      // A replay as the replay menu's SAVE leaves it.
      saveReplay(name, bytes) { Module.FS.writeFile(HOME + '/' + name, new Uint8Array(bytes)); },
      // The page's own animation frames from now on: the work of each and the time
      // since the previous one.
      recordTicks(on) { tickLog = on ? [] : null; lastTickTime = 0; },
      ticks: () => tickLog,
      async playReplay(name, bytes, stage, debug, frames) {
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
let textCanvas = null;

var Module = {
  preRun: [() => {
    // Settings and replays are read from the browser storage before the game starts
    // (without it the game starts all the same, keeping nothing).
    Module.addRunDependency('zk-storage');
    ZK.loadStorage().catch((e) => console.warn('zelka-kalden: browser storage not read: ' + e))
      .finally(() => Module.removeRunDependency('zk-storage'));
  }],
  onRuntimeInitialized: () => ZK.ready(),
  setStatus: (text) => {
    const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
    if (m && Number(m[2]) > 0) { ZK.progress.data = Number(m[1]) / Number(m[2]); ZK.progress.show(); }
  },
  print: (t) => console.log(t),
  printErr: (t) => console.warn(t),
};
