#!/usr/bin/env node
'use strict';
// Checks the committed data under assets/Resources/ (no npm packages needed):
//   node check-data.js        exit code 0 when every check passes
// The same checks run in C++ as tests/app/DataCheckTest.cpp.
const fs = require('fs');
const path = require('path');

const RES = path.join(__dirname, '..', 'assets', 'Resources');
const LANGS = ['EN', 'DE', 'ES', 'FR', 'RU'];
const MICRO_AREA = Math.PI * 1.5 * 1.5; // map units²: below it a country is a micro-state
const MAX_SHAPES_BYTES = 4 * 1024 * 1024;
const FLAG_SIZE = [128, 96];

let failures = 0;
function fail(msg) { failures++; console.error(`FAIL ${msg}`); }
function check(cond, msg) { if (!cond) fail(msg); return cond; }

function readJson(rel) {
  const text = fs.readFileSync(path.join(RES, rel), 'utf8');
  try { return { text, json: JSON.parse(text) }; } catch (e) { fail(`${rel}: not valid JSON (${e.message})`); return { text, json: null }; }
}

// ---- projection of the shapes (Miller cylindrical, 1280 units around, y up) ----
const R = 1280 / (2 * Math.PI);
const millerY = (lat) => R * 1.25 * Math.log(Math.tan(Math.PI / 4 + 0.4 * (lat * Math.PI) / 180));
const Y_OFFSET = (millerY(84) + millerY(-60)) / 2;
const project = (lon, lat) => [(lon * 1280) / 360, millerY(lat) - Y_OFFSET];

function ringPoints(flat) { const pts = []; for (let i = 0; i < flat.length; i += 2) pts.push([flat[i], flat[i + 1]]); return pts; }
function ringArea(flat) {
  let a = 0; const n = flat.length / 2;
  for (let i = 0, j = n - 1; i < n; j = i++) a += (flat[2 * j] - flat[2 * i]) * (flat[2 * j + 1] + flat[2 * i + 1]);
  return a / 2;
}
function inRing(pt, flat) {
  let inside = false; const n = flat.length / 2;
  for (let i = 0, j = n - 1; i < n; j = i++) {
    const xi = flat[2 * i], yi = flat[2 * i + 1], xj = flat[2 * j], yj = flat[2 * j + 1];
    if ((yi > pt[1]) !== (yj > pt[1]) && pt[0] < ((xj - xi) * (pt[1] - yi)) / (yj - yi) + xi) inside = !inside;
  }
  return inside;
}
function inShape(pt, polys) { return polys.some((p) => inRing(pt, p[0]) && !p.slice(1).some((h) => inRing(pt, h))); }

// ---- catalogue ----
const { json: catalogue } = readJson('countries.json');
const keys = catalogue ? catalogue.countries.map((c) => c.key) : [];
check(keys.length >= 190 && keys.length <= 210, `catalogue holds ${keys.length} countries`);
check(new Set(keys).size === keys.length, 'catalogue keys are unique');
for (const c of catalogue ? catalogue.countries : []) {
  check(/^[A-Z]{2}$/.test(c.key), `catalogue key ${c.key} is two capitals`);
  check(c.flag === `flags/${c.key}.png`, `flag path of ${c.key}`);
  const png = path.join(RES, c.flag || '');
  if (check(fs.existsSync(png), `flag of ${c.key} exists`)) {
    const b = fs.readFileSync(png);
    check(b.length > 24 && b.readUInt32BE(0) === 0x89504e47 && b.toString('ascii', 12, 16) === 'IHDR', `flag of ${c.key} is a PNG`);
    check(b.readUInt32BE(16) === FLAG_SIZE[0] && b.readUInt32BE(20) === FLAG_SIZE[1], `flag of ${c.key} is ${FLAG_SIZE.join('x')}`);
  }
}

// ---- translates: the line layout the search walks ----
{
  const { text, json } = readJson('translates.json');
  check(!text.startsWith('\ufeff'), 'translates has no byte-order mark');
  check(!text.includes('\r'), 'translates has no CR');
  const lines = text.split('\n');
  if (lines[lines.length - 1] === '') lines.pop();
  check(lines.length === 7 * keys.length + 2, `translates has 7N+2 lines (${lines.length} for N=${keys.length})`);
  check(lines[0] === '{' && lines[lines.length - 1] === '}', 'translates opens and closes on a line of its own');
  const blocks = Math.floor((lines.length - 2) / 7);
  const tableKeys = [];
  for (let k = 0; k < blocks; k++) {
    const keyLine = lines[7 * k + 1];
    const q = keyLine.indexOf('"'), q2 = keyLine.indexOf('"', q + 1);
    check(q >= 0 && q2 > q && q2 - q <= 3, `key line ${7 * k + 1} has the key within its first quotes`);
    const key = keyLine.slice(q + 1, q2);
    tableKeys.push(key);
    check(keyLine === `  "${key}": {`, `key line of ${key}`);
    LANGS.forEach((lang, j) => {
      const m = /^    "([A-Z]{2})": "([^"\\]+)"(,?)$/.exec(lines[7 * k + 2 + j]);
      check(m && m[1] === lang && (m[3] === ',') === (j < 4), `name line ${lang} of ${key}`);
      if (m && json && json[key]) check(json[key][lang] === m[2], `name ${lang} of ${key} reads the same as JSON`);
    });
    check(lines[7 * k + 7] === (k < blocks - 1 ? '  },' : '  }'), `closing line of ${key}`);
  }
  check(JSON.stringify(tableKeys) === JSON.stringify(keys), 'translates keys equal the catalogue keys, in order');
  if (json) check(JSON.stringify(Object.keys(json)) === JSON.stringify(keys), 'parsed translates has the catalogue keys');
}

// ---- shapes ----
{
  const bytes = fs.statSync(path.join(RES, 'map', 'shapes.json')).size;
  check(bytes < MAX_SHAPES_BYTES, `shapes.json is under 4 MB (${bytes})`);
  const { json: shapes } = readJson('map/shapes.json');
  const countries = shapes ? shapes.countries : [];
  check(JSON.stringify(countries.map((c) => c.key)) === JSON.stringify(keys), 'shapes cover the catalogue, in order');
  const seen = new Map();
  let vertices = 0;
  for (const c of countries) {
    check(c.shapes.length > 0, `${c.key} has a tappable shape`);
    const b = [Infinity, Infinity, -Infinity, -Infinity];
    let area = 0;
    for (const [label, list] of [['shape', c.shapes], ['decor', c.decor]]) {
      for (const poly of list) {
        poly.forEach((ring, i) => {
          vertices += ring.length / 2;
          check(ring.length >= 6 && ring.length % 2 === 0 && ring.every(Number.isFinite), `${c.key} ${label} ring is a list of points`);
          check((ringArea(ring) > 0) === (i === 0), `${c.key} ${label} ring ${i} winds ${i === 0 ? 'counter-clockwise' : 'clockwise'}`);
          if (label === 'shape') {
            area += ringArea(ring); // holes wind clockwise and subtract
            if (i === 0) for (const [x, y] of ringPoints(ring)) { b[0] = Math.min(b[0], x); b[1] = Math.min(b[1], y); b[2] = Math.max(b[2], x); b[3] = Math.max(b[3], y); }
          }
        });
        const id = JSON.stringify(poly[0]);
        if (seen.has(id)) fail(`${c.key} and ${seen.get(id)} share a shape record`); else seen.set(id, c.key);
      }
    }
    check(JSON.stringify(b) === JSON.stringify(c.box), `${c.key} box is the box of its tappable shape`);
    check(c.drawLast === (c.micro || c.enclave), `${c.key} is drawn last exactly when it is a micro-state or an enclave`);
    check(area > 0, `${c.key} has land`);
    check(c.micro === area < MICRO_AREA, `${c.key} is a micro-state exactly when its land is below ${MICRO_AREA.toFixed(2)} (${area.toFixed(2)})`);
    if (c.micro) {
      check(Array.isArray(c.centre) && c.centre.length === 2 && c.centre[0] >= b[0] && c.centre[0] <= b[2] &&
        c.centre[1] >= b[1] && c.centre[1] <= b[3], `micro-state ${c.key} has the centre of its target in its box`);
    }
  }
  check(vertices <= 250000, `shapes hold ${vertices} vertices`);

  // The packed form beside it (written by ./build/glshapes) names this text: its size and
  // FNV-1a hash follow the magic and the version. DataCheckTest compares it byte for byte.
  const text = fs.readFileSync(path.join(RES, 'map', 'shapes.json'));
  let hash = 2166136261;
  for (const byte of text) hash = Math.imul(hash ^ byte, 16777619) >>> 0;
  const packedFile = path.join(RES, 'map', 'shapes-packed.bin');
  if (check(fs.existsSync(packedFile), 'map/shapes-packed.bin is there (./build/glshapes writes it)')) {
    const packed = fs.readFileSync(packedFile);
    const magic = [...'GLSHAPES'].every((ch, i) => packed.readUInt32LE(4 * i) === ch.charCodeAt(0));
    check(magic && packed.readUInt32LE(32) === 1, 'shapes-packed.bin is the packed shapes format 1');
    check(packed.readUInt32LE(36) === text.length && packed.readUInt32LE(40) === hash,
      'shapes-packed.bin was made from this shapes.json (run ./build/glshapes)');
  }

  // What a tap at a place hits: drawn-last countries first, then the rest.
  const order = [...countries.filter((c) => c.drawLast), ...countries.filter((c) => !c.drawLast)];
  const hit = (lon, lat) => { const pt = project(lon, lat); const c = order.find((o) => inShape(pt, o.shapes)); return c ? c.key : null; };
  const places = [
    ['Paris', 2.35, 48.86, 'FR'], ['Madrid', -3.7, 40.42, 'ES'], ['Florence', 11.25, 43.77, 'IT'],
    ['San Marino', 12.45, 43.94, 'SM'], ['Vatican', 12.4534, 41.9029, 'VA'], ['Monaco', 7.42, 43.74, 'MC'],
    ['Maseru', 27.48, -29.31, 'LS'], ['Johannesburg', 28.04, -26.2, 'ZA'], ['Singapore', 103.82, 1.35, 'SG'],
    ['Chukotka past 180', 185, 66, 'RU'], ['Moscow', 37.62, 55.75, 'RU'], ['Kaliningrad', 20.5, 54.7, 'RU'],
    ['Anchorage', -149.9, 61.2, 'US'], ['Kansas', -98, 38.5, 'US'], ['Viti Levu', 178, -17.8, 'FJ'],
    ['Funafuti', 179.2, -8.53, 'TV'], ['Pristina', 21.17, 42.67, 'XK'], ['Taipei', 121.56, 25.03, 'TW'],
    ['Laayoune', -13.2, 27.15, 'EH'], ['Ramallah', 35.2, 31.9, 'PS'], ['Zealand', 11.8, 55.5, 'DK'],
    ['Bay of Biscay', -4, 45.5, null], ['French Guiana', -53, 4, null], ['Honolulu', -157.8, 21.3, null],
    ['Greenland', -40, 72, null], ['Mid-Atlantic', -30, 30, null], ['Pacific', -140, 0, null],
  ];
  for (const [name, lon, lat, want] of places) {
    const got = hit(lon, lat);
    check(got === want, `a tap at ${name} hits ${want} (got ${got})`);
  }
  const fr = countries.find((c) => c.key === 'FR');
  if (fr) check(fr.decor.some((p) => inShape(project(-53, 4), [p])), 'French Guiana is drawn as decor of FR');

  // The territorial choices of README.md: each place of a row lands on its country.
  const choices = territorialChoices();
  check(choices.length >= 10, `README.md lists the territorial choices (${choices.length} rows)`);
  for (const { land, owner, decor, places: probes } of choices) {
    for (const { name, lon, lat } of probes) {
      const got = hit(lon, lat);
      if (decor) {
        const c = countries.find((o) => o.key === owner);
        check(got === null && c && c.decor.some((p) => inShape(project(lon, lat), [p])),
          `${land}: ${name} is decor of ${owner} (hit ${got})`);
      } else {
        check(got === owner, `${land}: a tap at ${name} hits ${owner} (got ${got})`);
      }
    }
  }
}

// The rows of the table under "## Territorial choices" in README.md: the land, the country
// ("XX", "decor of XX" or "not drawn"; a row may name several for its places), and its
// places "Name (lon, lat)" separated by ";" (a place may say "decor of XX at Name (...)").
function territorialChoices() {
  const text = fs.readFileSync(path.join(__dirname, 'README.md'), 'utf8');
  const start = text.indexOf('## Territorial choices');
  if (start < 0) return [];
  const rows = [];
  for (const line of text.slice(start).split('\n').slice(1)) {
    if (line.startsWith('## ')) break;
    if (!line.startsWith('| ') || line.startsWith('| Land ') || line.startsWith('|---')) continue;
    const cells = line.split('|').slice(1, -1).map((c) => c.trim());
    const [land, drawn, , where] = cells;
    const own = /^(decor of )?([A-Z]{2})$/.exec(drawn);
    for (const part of where ? where.split(';') : []) {
      const m = /^\s*(?:(decor of )?([A-Z]{2}) at )?(.+?) \((-?[\d.]+), (-?[\d.]+)\)\s*$/.exec(part);
      if (!check(m, `${land}: a place reads "Name (lon, lat)": ${part}`)) continue;
      const owner = m[2] || (own && own[2]);
      const decor = m[2] ? Boolean(m[1]) : Boolean(own && own[1]);
      if (!check(owner, `${land}: its places have a country`)) continue;
      rows.push({ land, owner, decor, places: [{ name: m[3], lon: Number(m[4]), lat: Number(m[5]) }] });
    }
  }
  return rows;
}

// ---- colour schemes ----
{
  const { json } = readJson('schemes.json');
  const schemes = json ? json.schemes : [];
  check(schemes.length >= 2, 'there are several colour schemes');
  check(new Set(schemes.map((s) => s.Id)).size === schemes.length, 'scheme ids are unique');
  const byte = (c) => [c.r, c.g, c.b].map((v) => Math.round(v * 255));
  const first = schemes.find((s) => s.Id === 1);
  if (check(first, 'scheme 1 exists')) {
    check(JSON.stringify(byte(first.CountryColor)) === '[134,183,124]', 'scheme 1 country colour is 134, 183, 124');
    check(JSON.stringify(byte(first.BackColor)) === '[209,245,255]', 'scheme 1 background is 209, 245, 255');
  }
  for (const s of schemes) {
    for (const c of [s.CountryColor, s.BackColor]) {
      check([c.r, c.g, c.b, c.a].every((v) => typeof v === 'number' && v >= 0 && v <= 1) && c.a === 1, `scheme ${s.Id} colours are opaque and within 0..1`);
    }
  }
}

if (failures) { console.error(`${failures} check(s) failed`); process.exit(1); }
console.log(`data check passed: ${keys.length} countries`);
