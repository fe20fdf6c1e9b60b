// Draws the log console's two checkbox pictures (the Collapse toggle's image):
//   assets/Resources/Image/checkbox_false.png  an empty rounded box
//   assets/Resources/Image/checkbox_true.png   the same box with a check mark
// 64 x 64 RGBA, light strokes on a transparent ground (the GUI skin is dark), edges
// smoothed by 4 x 4 supersampling. Plain Node (zlib only); the output is deterministic.
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const SIZE = 64;
const SAMPLES = 4;
const STROKE = [238, 238, 238];

// Distance from p to the segment a-b.
function segmentDistance(px, py, ax, ay, bx, by) {
  const dx = bx - ax, dy = by - ay;
  const t = Math.max(0, Math.min(1, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)));
  return Math.hypot(px - (ax + t * dx), py - (ay + t * dy));
}

// Signed distance to a rounded rectangle's outline (0 on the outline).
function roundedBoxOutline(px, py, x0, y0, x1, y1, r) {
  const cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
  const hx = (x1 - x0) / 2 - r, hy = (y1 - y0) / 2 - r;
  const qx = Math.abs(px - cx) - hx, qy = Math.abs(py - cy) - hy;
  const outside = Math.hypot(Math.max(qx, 0), Math.max(qy, 0));
  const inside = Math.min(Math.max(qx, qy), 0);
  return Math.abs(outside + inside - r);
}

function inkAt(x, y, checked) {
  if (roundedBoxOutline(x, y, 7, 7, 57, 57, 9) <= 2.5) return true;
  if (!checked) return false;
  return segmentDistance(x, y, 18, 33, 28, 43) <= 3.5 || segmentDistance(x, y, 28, 43, 47, 21) <= 3.5;
}

function draw(checked) {
  const rows = [];
  for (let y = 0; y < SIZE; ++y) {
    const row = Buffer.alloc(1 + SIZE * 4);  // filter byte 0, then RGBA
    for (let x = 0; x < SIZE; ++x) {
      let hits = 0;
      for (let sy = 0; sy < SAMPLES; ++sy)
        for (let sx = 0; sx < SAMPLES; ++sx)
          if (inkAt(x + (sx + 0.5) / SAMPLES, y + (sy + 0.5) / SAMPLES, checked)) ++hits;
      const o = 1 + x * 4;
      row[o] = STROKE[0];
      row[o + 1] = STROKE[1];
      row[o + 2] = STROKE[2];
      row[o + 3] = Math.round((255 * hits) / (SAMPLES * SAMPLES));
    }
    rows.push(row);
  }
  return png(SIZE, SIZE, Buffer.concat(rows));
}

const CRC_TABLE = Array.from({length: 256}, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(buf) {
  let c = 0xffffffff;
  for (const b of buf) c = CRC_TABLE[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}
function chunk(type, data) {
  const len = Buffer.alloc(4);
  len.writeUInt32BE(data.length);
  const body = Buffer.concat([Buffer.from(type, 'ascii'), data]);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(body));
  return Buffer.concat([len, body, crc]);
}
function png(width, height, raw) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header[8] = 8;  // bits per channel
  header[9] = 6;  // RGBA
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header),
    chunk('IDAT', zlib.deflateSync(raw, {level: 9})),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

const out = path.join(__dirname, '..', 'assets', 'Resources', 'Image');
fs.mkdirSync(out, {recursive: true});
fs.writeFileSync(path.join(out, 'checkbox_false.png'), draw(false));
fs.writeFileSync(path.join(out, 'checkbox_true.png'), draw(true));
console.log('wrote checkbox_false.png and checkbox_true.png to ' + out);
