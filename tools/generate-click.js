#!/usr/bin/env node
// Writes the interface click sound, assets/Resources/Sounds/click.wav: 35 ms of mono
// 16-bit PCM at 48 kHz, a 1.8 kHz tone over a 0.9 kHz body with a 0.4 ms attack and a
// fast exponential decay, so it reads as a soft tick. Deterministic (no randomness):
// running it again gives the same bytes. Needs only Node; run by hand, output committed.
//
//   node tools/generate-click.js [output.wav]
'use strict';

const fs = require('fs');
const path = require('path');

const RATE = 48000;
const SECONDS = 0.035;
const frames = Math.round(RATE * SECONDS);

const samples = new Int16Array(frames);
for (let i = 0; i < frames; i++) {
  const t = i / RATE;
  const attack = Math.min(1, t / 0.0004);
  const decay = Math.exp(-t / 0.006);
  const tone = 0.7 * Math.sin(2 * Math.PI * 1800 * t) + 0.3 * Math.sin(2 * Math.PI * 900 * t);
  // Fade the last millisecond to zero so the clip ends without a click of its own.
  const tail = Math.min(1, (frames - 1 - i) / (RATE * 0.001));
  const v = 0.6 * attack * decay * tail * tone;
  samples[i] = Math.round(Math.max(-1, Math.min(1, v)) * 32767);
}

const dataBytes = samples.length * 2;
const wav = Buffer.alloc(44 + dataBytes);
wav.write('RIFF', 0, 'ascii');
wav.writeUInt32LE(36 + dataBytes, 4);
wav.write('WAVE', 8, 'ascii');
wav.write('fmt ', 12, 'ascii');
wav.writeUInt32LE(16, 16);        // fmt chunk size
wav.writeUInt16LE(1, 20);         // PCM
wav.writeUInt16LE(1, 22);         // mono
wav.writeUInt32LE(RATE, 24);
wav.writeUInt32LE(RATE * 2, 28);  // bytes per second
wav.writeUInt16LE(2, 32);         // bytes per frame
wav.writeUInt16LE(16, 34);        // bits per sample
wav.write('data', 36, 'ascii');
wav.writeUInt32LE(dataBytes, 40);
for (let i = 0; i < samples.length; i++) wav.writeInt16LE(samples[i], 44 + i * 2);

const out = process.argv[2] || path.join(__dirname, '..', 'assets', 'Resources', 'Sounds', 'click.wav');
fs.mkdirSync(path.dirname(out), { recursive: true });
fs.writeFileSync(out, wav);
console.log(`wrote ${out} (${frames} frames, ${wav.length} bytes)`);
