#!/usr/bin/env python3
"""Renders the game's MIDI tunes into compressed loops for the browser edition.

usage: web-music.py SOUNDFONT OUTDIR TUNE.mid...

Each tune is one loop from its start to the end of its MIDI file. FluidSynth renders
it with the sound font; whatever rings on past the loop's end (reverb, releases) is
mixed back into the loop's start, where the tune is heard again when it repeats, and
the loop is cut to exactly its length in samples. oggenc then compresses it.
OUTDIR/music.json gets, per tune, the file and the loop points in seconds.
"""
import array
import json
import os
import struct
import subprocess
import sys
import tempfile
import wave

RATE = 44100


def midi_seconds(path):
    """Length of a MIDI file in seconds: the last end-of-track, through the tempo map."""
    data = open(path, 'rb').read()
    if data[:4] != b'MThd':
        raise ValueError(path + ': not a MIDI file')
    hlen = struct.unpack('>I', data[4:8])[0]
    _fmt, ntracks, division = struct.unpack('>HHH', data[8:14])
    if division & 0x8000:
        raise ValueError(path + ': SMPTE time is not used by our tunes')
    pos = 8 + hlen
    tempos = [(0, 500000)]
    end_tick = 0
    for _ in range(ntracks):
        if data[pos:pos + 4] != b'MTrk':
            raise ValueError(path + ': broken track')
        tlen = struct.unpack('>I', data[pos + 4:pos + 8])[0]
        p, stop, tick, running = pos + 8, pos + 8 + tlen, 0, 0
        while p < stop:
            delta = 0
            while True:
                b = data[p]
                p += 1
                delta = (delta << 7) | (b & 0x7F)
                if not b & 0x80:
                    break
            tick += delta
            status = data[p]
            if status == 0xFF:
                kind, p = data[p + 1], p + 2
                n = 0
                while True:
                    b = data[p]
                    p += 1
                    n = (n << 7) | (b & 0x7F)
                    if not b & 0x80:
                        break
                if kind == 0x51:
                    tempos.append((tick, int.from_bytes(data[p:p + 3], 'big')))
                if kind == 0x2F:
                    end_tick = max(end_tick, tick)
                p += n
            elif status in (0xF0, 0xF7):
                p += 1
                n = 0
                while True:
                    b = data[p]
                    p += 1
                    n = (n << 7) | (b & 0x7F)
                    if not b & 0x80:
                        break
                p += n
            else:
                if status & 0x80:
                    running = status
                    p += 1
                kind = running & 0xF0
                p += 1 if kind in (0xC0, 0xD0) else 2
        end_tick = max(end_tick, tick)
        pos = stop
    tempos.sort(key=lambda t: t[0])  # stable: a tempo at tick 0 follows the default
    seconds, last_tick, tempo = 0.0, 0, 500000
    for t, us in tempos:
        if t >= end_tick:
            break
        seconds += (t - last_tick) * tempo / 1e6 / division
        last_tick, tempo = t, us
    return seconds + (end_tick - last_tick) * tempo / 1e6 / division


def render(soundfont, mid, out_dir):
    name = os.path.splitext(os.path.basename(mid))[0]
    loop = int(round(midi_seconds(mid) * RATE))
    with tempfile.TemporaryDirectory() as tmp:
        raw = os.path.join(tmp, 'raw.wav')
        subprocess.run(['fluidsynth', '-q', '-n', '-i', '-g', '0.6', '-r', str(RATE), '-F', raw, soundfont, mid],
                       check=True, stdout=subprocess.DEVNULL)
        with wave.open(raw, 'rb') as w:
            channels, width = w.getnchannels(), w.getsampwidth()
            if width != 2:
                raise ValueError(mid + ': fluidsynth wrote %d-byte samples' % width)
            samples = array.array('h', w.readframes(w.getnframes()))
        if sys.byteorder != 'little':
            samples.byteswap()
        frames = len(samples) // channels
        out = array.array('h', samples[:loop * channels])
        out.extend([0] * (loop * channels - len(out)))
        # The tail past the loop's end rings on into the loop's start.
        for i in range(loop * channels, frames * channels):
            j = (i - loop * channels) % (loop * channels)
            out[j] = max(-32768, min(32767, out[j] + samples[i]))
        looped = os.path.join(tmp, 'loop.wav')
        with wave.open(looped, 'wb') as w:
            w.setnchannels(channels)
            w.setsampwidth(2)
            w.setframerate(RATE)
            w.writeframes(out.tobytes())
        ogg = os.path.join(out_dir, name + '.ogg')
        subprocess.run(['oggenc', '-Q', '-q', '4', '-o', ogg + '.part', looped], check=True)
        os.replace(ogg + '.part', ogg)
    return name, {'file': name + '.ogg', 'loopStart': 0, 'loopEnd': loop / RATE, 'samples': loop, 'rate': RATE}


def main(argv):
    if len(argv) < 4:
        sys.stderr.write(__doc__)
        return 2
    soundfont, out_dir, tunes = argv[1], argv[2], argv[3:]
    os.makedirs(out_dir, exist_ok=True)
    music = {}
    for mid in tunes:
        name, entry = render(soundfont, mid, out_dir)
        music[name[len('bgmz'):]] = entry
        print('%s: %.3f s loop' % (name, entry['loopEnd']))
    with open(os.path.join(out_dir, 'music.json.part'), 'w') as f:
        json.dump(music, f, indent=1, sort_keys=True)
    os.replace(os.path.join(out_dir, 'music.json.part'), os.path.join(out_dir, 'music.json'))
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
