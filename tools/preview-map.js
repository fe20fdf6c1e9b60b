#!/usr/bin/env node
'use strict';
// Draws assets/Resources/map/shapes.json to a PNG for a look by eye:
//   node preview-map.js OUT.png [minX minY maxX maxY] [widthPx]
// Tappable land is green, decor olive, minimum shapes and enclaves orange, borders
// dark. Needs rsvg-convert (Debian package librsvg2-bin).
const fs = require('fs');
const path = require('path');
const { execFileSync } = require('child_process');

const args = process.argv.slice(2);
if (args.length < 1) {
  console.error('usage: node preview-map.js OUT.png [minX minY maxX maxY] [widthPx]');
  process.exit(2);
}
const out = path.resolve(args[0]);
const shapes = JSON.parse(fs.readFileSync(path.join(__dirname, '..', 'assets', 'Resources', 'map', 'shapes.json'), 'utf8'));
const view = args.length >= 5 ? args.slice(1, 5).map(Number) : shapes.bounds;
const widthPx = Number(args[5] || 2000);
const scale = widthPx / (view[2] - view[0]);
const heightPx = Math.round((view[3] - view[1]) * scale);

function pathOf(poly) {
  return poly.map((ring) => {
    let d = '';
    for (let i = 0; i < ring.length; i += 2) {
      const x = ((ring[i] - view[0]) * scale).toFixed(1);
      const y = ((view[3] - ring[i + 1]) * scale).toFixed(1);
      d += (i === 0 ? 'M' : 'L') + x + ' ' + y;
    }
    return d + 'Z';
  }).join('');
}

const stroke = Math.max(0.3, Math.min(1.5, scale * 0.15)).toFixed(2);
const parts = [`<svg xmlns="http://www.w3.org/2000/svg" width="${widthPx}" height="${heightPx}">`,
  `<rect width="100%" height="100%" fill="#d1f5ff"/>`];
const frame = shapes.frame;
parts.push(`<rect x="${(frame[0] - view[0]) * scale}" y="${(view[3] - frame[3]) * scale}" width="${(frame[2] - frame[0]) * scale}" height="${(frame[3] - frame[1]) * scale}" fill="none" stroke="#8899aa" stroke-dasharray="6 4"/>`);
const ordered = [...shapes.countries.filter((c) => !c.drawLast), ...shapes.countries.filter((c) => c.drawLast)];
for (const c of ordered) {
  for (const p of c.decor) parts.push(`<path d="${pathOf(p)}" fill="#9aa86a" fill-rule="evenodd" stroke="#4a5a3a" stroke-width="${stroke}"/>`);
  const fill = c.drawLast ? '#e8a050' : '#86b77c';
  for (const p of c.shapes) parts.push(`<path d="${pathOf(p)}" fill="${fill}" fill-rule="evenodd" stroke="#3a5a3a" stroke-width="${stroke}"/>`);
}
parts.push('</svg>');
const svg = out.replace(/\.png$/, '') + '.svg';
fs.writeFileSync(svg, parts.join('\n'));
execFileSync('rsvg-convert', ['-o', out, svg]);
fs.unlinkSync(svg);
console.log(`${out}: ${widthPx}x${heightPx}`);
