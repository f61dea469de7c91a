// Unpacks the game's pictures off the page's thread: fetches NAME.WxH.rgb.gz, lets
// the browser's gzip unpack it and turns the RGB bytes into the game's 0x00RRGGBB
// pixels, which go back to the page without a copy.
'use strict';
self.onmessage = async (e) => {
  const { url, name, width, height } = e.data;
  try {
    const r = await fetch(url);
    if (!r.ok) throw new Error(url + ': ' + r.status);
    const rgb = new Uint8Array(await new Response(r.body.pipeThrough(new DecompressionStream('gzip'))).arrayBuffer());
    const n = width * height;
    if (rgb.length !== n * 3) throw new Error(name + ': ' + rgb.length + ' bytes for ' + width + 'x' + height);
    const pixels = new Uint32Array(n);
    for (let i = 0, j = 0; i < n; i++, j += 3) pixels[i] = (rgb[j] << 16) | (rgb[j + 1] << 8) | rgb[j + 2];
    self.postMessage({ name, width, height, pixels }, [pixels.buffer]);
  } catch (err) {
    self.postMessage({ name, error: String((err && err.message) || err) });
  }
};
