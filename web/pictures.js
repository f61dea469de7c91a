// Unpacks the game's pictures off the page's thread. At once it reads the list of
// pictures and unpacks those the title needs; the page asks for the others by name
// when the game is about to want them. Each NAME.WxH.rgb.gz is unpacked by the
// browser's gzip and turned into the game's 0x00RRGGBB pixels, which go back to the
// page without a copy.
'use strict';
const base = new URL('pictures/', self.location.href.replace(/[^/]*$/, ''));
let list = null;

async function unpack(p) {
  try {
    const r = await fetch(new URL(p.file, base));
    if (!r.ok) throw new Error(p.file + ': ' + r.status);
    const rgb = new Uint8Array(await new Response(r.body.pipeThrough(new DecompressionStream('gzip'))).arrayBuffer());
    const n = p.width * p.height;
    if (rgb.length !== n * 3) throw new Error(p.name + ': ' + rgb.length + ' bytes for ' + p.width + 'x' + p.height);
    const pixels = new Uint32Array(n);
    for (let i = 0, j = 0; i < n; i++, j += 3) pixels[i] = (rgb[j] << 16) | (rgb[j + 1] << 8) | rgb[j + 2];
    self.postMessage({ name: p.name, width: p.width, height: p.height, pixels }, [pixels.buffer]);
  } catch (err) {
    self.postMessage({ name: p.name, error: String((err && err.message) || err) });
  }
}

const listed = fetch(new URL('list.json', base)).then((r) => {
  if (!r.ok) throw new Error('pictures/list.json: ' + r.status);
  return r.json();
}).then((l) => {
  list = l;
  self.postMessage({ list });
  for (const p of list) if (!p.late) unpack(p);
}).catch((err) => self.postMessage({ listError: String((err && err.message) || err) }));

self.onmessage = async (e) => {
  await listed;
  const p = list && list.find((x) => x.name === e.data.name);
  if (p) unpack(p);
  else self.postMessage({ name: e.data.name, error: e.data.name + ': no such picture' });
};
