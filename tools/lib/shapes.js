'use strict';
// Country shapes in map units from Natural Earth's 1:10m countries (world-atlas TopoJSON).
//
// Steps: decode and project every arc, simplify the shared arcs (so neighbours keep
// one common border), cut the features into single polygons, give each polygon to a
// catalogue country, apply the catalogue's territorial choices, move parts cut off by the
// 180th meridian next to their country, group each country's polygons by distance, keep
// the main group(s) tappable and the rest as decor, merge the tappable polygons, and mark
// the smallest countries (micro-states) with the centre of their minimum target.
const topojson = require('topojson-client');
const simplify = require('topojson-simplify');
const polygonClipping = require('polygon-clipping');
const isoCountries = require('i18n-iso-countries');
const { FEATURE_OWNERS, TERRITORY_OWNERS, TRANSFERS } = require('./catalogue');

// ---- projection: Miller cylindrical, 1280 map units around the equator, y up ----
const MAP_WIDTH = 1280;
const UNITS_PER_DEGREE = MAP_WIDTH / 360;
const R = MAP_WIDTH / (2 * Math.PI);
const FRAME_NORTH = 84; // degrees: the designed map frame, centred on the origin
const FRAME_SOUTH = -60;

function millerY(latDeg) {
  const phi = (latDeg * Math.PI) / 180;
  return R * 1.25 * Math.log(Math.tan(Math.PI / 4 + 0.4 * phi));
}
const Y_OFFSET = (millerY(FRAME_NORTH) + millerY(FRAME_SOUTH)) / 2;

function project(lon, lat) {
  return [lon * UNITS_PER_DEGREE, millerY(lat) - Y_OFFSET];
}
function unproject(x, y) {
  const lat = ((Math.atan(Math.exp((y + Y_OFFSET) / (R * 1.25))) - Math.PI / 4) / 0.4) * 180 / Math.PI;
  return [x / UNITS_PER_DEGREE, lat];
}
const FRAME = [-MAP_WIDTH / 2, millerY(FRAME_SOUTH) - Y_OFFSET, MAP_WIDTH / 2, millerY(FRAME_NORTH) - Y_OFFSET];

// ---- tuning ----
const SIMPLIFY_MIN_AREA = 0.004; // map units²: smallest triangle a vertex may span
const CLUSTER_KM = 600;          // parts closer than this to each other form one group
// map units²: land below this makes a micro-state, taken from the large scale and shown
// by the app with a minimum target while it is small on screen (the area of a circle of
// radius 1.5, about 35 km across at Rome)
const MICRO_AREA = Math.PI * 1.5 * 1.5;
const DECIMALS = 2;

// Where the automatic grouping needs judgement (lon, lat points in degrees):
// anchor = the group that is always tappable (default: the one with the largest part);
// alsoTappable = further groups kept tappable; forceDecor = groups never tappable.
const ANCHORS = { KI: [173.0, 1.4], DK: [12.5, 55.7] };
const ALSO_TAPPABLE = { US: [[-150, 64]] };
// The minimum targets of scattered island states sit on the capital's island, not on the
// sea between their islands (default: the middle of all their land, or a point inside the
// largest part when that middle is not on land).
const MICRO_CENTRES = {
  TV: [179.19, -8.52], MV: [73.51, 4.17], MH: [171.38, 7.09], KI: [173.0, 1.42],
  FM: [158.2, 6.88], SC: [55.47, -4.65], PW: [134.55, 7.45], CV: [-23.6, 15.1], TO: [-175.2, -21.15],
  KM: [43.33, -11.65],
};
const FORCE_DECOR = { NO: [[-10, 73, 35, 82]] }; // [west, south, east, north]: Svalbard

// ---- geometry helpers (rings are [[x, y], ...] without the closing point) ----
function ringArea(ring) {
  let a = 0;
  for (let i = 0, j = ring.length - 1; i < ring.length; j = i++) {
    a += (ring[j][0] - ring[i][0]) * (ring[j][1] + ring[i][1]);
  }
  return a / 2; // positive for counter-clockwise with y up
}
function polygonArea(poly) {
  return poly.reduce((s, ring, i) => s + (i === 0 ? 1 : -1) * Math.abs(ringArea(ring)), 0);
}
function polygonCentroid(poly) {
  const ring = poly[0];
  let a = 0, cx = 0, cy = 0;
  for (let i = 0, j = ring.length - 1; i < ring.length; j = i++) {
    const f = ring[j][0] * ring[i][1] - ring[i][0] * ring[j][1];
    a += f; cx += (ring[j][0] + ring[i][0]) * f; cy += (ring[j][1] + ring[i][1]) * f;
  }
  if (Math.abs(a) < 1e-12) return ring[0];
  return [cx / (3 * a), cy / (3 * a)];
}
function box(polys) {
  const b = [Infinity, Infinity, -Infinity, -Infinity];
  for (const p of polys) for (const [x, y] of p[0]) {
    if (x < b[0]) b[0] = x; if (y < b[1]) b[1] = y;
    if (x > b[2]) b[2] = x; if (y > b[3]) b[3] = y;
  }
  return b;
}
function pointInRing(pt, ring) {
  let inside = false;
  for (let i = 0, j = ring.length - 1; i < ring.length; j = i++) {
    const [xi, yi] = ring[i], [xj, yj] = ring[j];
    if ((yi > pt[1]) !== (yj > pt[1]) && pt[0] < ((xj - xi) * (pt[1] - yi)) / (yj - yi) + xi) inside = !inside;
  }
  return inside;
}
function pointInPolygon(pt, poly) {
  if (!pointInRing(pt, poly[0])) return false;
  for (let i = 1; i < poly.length; i++) if (pointInRing(pt, poly[i])) return false;
  return true;
}
// A point surely inside the polygon: the middle of the widest run of the
// horizontal line through the middle of its box.
function interiorPoint(poly) {
  const b = box([poly]);
  const y = (b[1] + b[3]) / 2 + (b[3] - b[1]) * 1e-4;
  const xs = [];
  for (const ring of poly) {
    for (let i = 0, j = ring.length - 1; i < ring.length; j = i++) {
      const [xi, yi] = ring[i], [xj, yj] = ring[j];
      if ((yi > y) !== (yj > y)) xs.push(((xj - xi) * (y - yi)) / (yj - yi) + xi);
    }
  }
  xs.sort((a, c) => a - c);
  let best = null;
  for (let i = 0; i + 1 < xs.length; i += 2) {
    if (!best || xs[i + 1] - xs[i] > best[1] - best[0]) best = [xs[i], xs[i + 1]];
  }
  return best ? [(best[0] + best[1]) / 2, y] : poly[0][0];
}
function shiftPolygon(poly, dx) {
  return poly.map((ring) => ring.map(([x, y]) => [x + dx, y]));
}

// Approximate ground distance in km between two [lon, lat] points.
function km([lon1, lat1], [lon2, lat2]) {
  const k = Math.cos((((lat1 + lat2) / 2) * Math.PI) / 180);
  const dx = (lon2 - lon1) * 111.32 * k, dy = (lat2 - lat1) * 110.57;
  return Math.hypot(dx, dy);
}
function lonLat(part) {
  if (!part.lonLat) part.lonLat = part.poly[0].map(([x, y]) => unproject(x, y));
  return part.lonLat;
}
function partsWithin(a, b, limitKm) {
  // A box test in map units with a margin wide enough for high latitudes first.
  const margin = (limitKm / 111) * UNITS_PER_DEGREE * 6;
  if (a.box[0] - margin > b.box[2] || b.box[0] - margin > a.box[2] ||
      a.box[1] - margin > b.box[3] || b.box[1] - margin > a.box[3]) return false;
  const la = lonLat(a), lb = lonLat(b);
  for (const p of la) for (const q of lb) if (km(p, q) <= limitKm) return true;
  return false;
}

// ---- topology decoding ----
function projectTopology(topo) {
  const [sx, sy] = topo.transform.scale, [tx, ty] = topo.transform.translate;
  const arcs = topo.arcs.map((arc) => {
    let x = 0, y = 0;
    return arc.map(([dx, dy]) => {
      x += dx; y += dy;
      const lat = Math.max(-89.9, Math.min(89.9, y * sy + ty));
      return project(x * sx + tx, lat);
    });
  });
  return { ...topo, transform: undefined, arcs };
}

function simplifyTopology(topo) {
  const pre = simplify.presimplify(topo, simplify.planarTriangleArea);
  return simplify.simplify(pre, SIMPLIFY_MIN_AREA);
}

function cleanRing(coords) {
  if (!coords) return null;
  const out = [];
  for (const [x, y] of coords) {
    const last = out[out.length - 1];
    if (!last || last[0] !== x || last[1] !== y) out.push([x, y]);
  }
  if (out.length > 1 && out[0][0] === out[out.length - 1][0] && out[0][1] === out[out.length - 1][1]) out.pop();
  return out.length >= 3 ? out : null;
}

// Rings that simplification collapses (the smallest islands and countries) keep
// their full detail; the rings sharing their arcs collapse and recover alike.
function featurePolygons(simplified, raw, geom) {
  const polygonsOf = (topo) => {
    const f = topojson.feature(topo, geom);
    if (!f.geometry) return [];
    return f.geometry.type === 'Polygon' ? [f.geometry.coordinates] : f.geometry.coordinates;
  };
  const fine = polygonsOf(simplified), full = polygonsOf(raw);
  const out = [];
  full.forEach((p, i) => {
    const rings = p.map((ring, j) => cleanRing(fine[i] && fine[i][j]) || cleanRing(ring));
    if (rings[0]) out.push(unwrapPolygon(rings.filter(Boolean)));
  });
  return out;
}

// The source keeps polygons that cross the 180th meridian whole, jumping from one
// edge of the map to the other. Make each ring continuous (points past the meridian
// get x beyond the frame), then put the polygon where most of it lies.
function unwrapPolygon(poly) {
  const rings = poly.map((ring) => {
    let offset = 0;
    return ring.map(([x, y], i) => {
      if (i > 0) {
        const prev = ring[i - 1][0];
        if (x - prev > MAP_WIDTH / 2) offset -= MAP_WIDTH;
        else if (prev - x > MAP_WIDTH / 2) offset += MAP_WIDTH;
      }
      return [x + offset, y];
    });
  });
  const mid = (ring) => ring.reduce((sum, [x]) => sum + x, 0) / ring.length;
  const outer = shiftPolygon([rings[0]], -Math.round(mid(rings[0]) / MAP_WIDTH) * MAP_WIDTH)[0];
  const holes = rings.slice(1).map((r) => shiftPolygon([r], -Math.round((mid(r) - mid(outer)) / MAP_WIDTH) * MAP_WIDTH)[0]);
  return [outer, ...holes];
}

function ownerOf(geom, catalogue) {
  const name = geom.properties.name;
  if (name in FEATURE_OWNERS) return FEATURE_OWNERS[name];
  if (geom.id === undefined) throw new Error(`feature without code: ${name}`);
  const code = isoCountries.numericToAlpha2(geom.id);
  if (!code) throw new Error(`unknown numeric code ${geom.id} (${name})`);
  if (catalogue.has(code)) return code;
  if (code in TERRITORY_OWNERS) return TERRITORY_OWNERS[code];
  throw new Error(`feature ${name} (${code}) has no owner`);
}

// ---- per-country assembly ----
function nearestPart(parts, pt) {
  let best = null, bestD = Infinity;
  for (const p of parts) {
    if (pointInPolygon(pt, p.poly)) return p;
    for (const q of p.poly[0]) {
      const d = Math.hypot(q[0] - pt[0], q[1] - pt[1]);
      if (d < bestD) { bestD = d; best = p; }
    }
  }
  return best;
}

function groupParts(key, parts) {
  let anchor = parts.reduce((m, p) => (p.area > m.area ? p : m), parts[0]);
  if (ANCHORS[key]) anchor = nearestPart(parts, project(...ANCHORS[key]));
  // Parts more than half the world away from the anchor were cut off by the 180th
  // meridian (or lie just across it): move them next to the anchor when that keeps
  // them within 20 degrees of the frame.
  const ax = (anchor.box[0] + anchor.box[2]) / 2;
  for (const p of parts) {
    const cx = (p.box[0] + p.box[2]) / 2;
    if (Math.abs(cx - ax) <= MAP_WIDTH / 2) continue;
    const dx = cx > ax ? -MAP_WIDTH : MAP_WIDTH;
    const limit = MAP_WIDTH / 2 + 20 * UNITS_PER_DEGREE;
    if (Math.abs(p.box[0] + dx) <= limit && Math.abs(p.box[2] + dx) <= limit) {
      p.poly = shiftPolygon(p.poly, dx);
      p.box = box([p.poly]);
      p.shifted = dx;
    }
  }
  const inForcedDecor = (p) => (FORCE_DECOR[key] || []).some(([w, so, e, n]) => {
    const [lon, lat] = unproject(...interiorPoint(p.poly));
    return lon >= w && lon <= e && lat >= so && lat <= n;
  });
  for (const p of parts) p.forcedDecor = inForcedDecor(p);
  // Single-linkage groups by ground distance; forced decor links nothing.
  const parent = parts.map((_, i) => i);
  const find = (i) => (parent[i] === i ? i : (parent[i] = find(parent[i])));
  for (let i = 0; i < parts.length; i++) {
    for (let j = i + 1; j < parts.length; j++) {
      if (find(i) === find(j) || parts[i].forcedDecor || parts[j].forcedDecor) continue;
      if (partsWithin(parts[i], parts[j], CLUSTER_KM)) parent[find(i)] = find(j);
    }
  }
  const rootAt = (pt) => find(parts.indexOf(nearestPart(parts, project(...pt))));
  const tappableRoots = new Set([find(parts.indexOf(anchor))]);
  for (const pt of ALSO_TAPPABLE[key] || []) tappableRoots.add(rootAt(pt));
  const tappable = [], decor = [];
  parts.forEach((p, i) => (tappableRoots.has(find(i)) && !p.forcedDecor ? tappable : decor).push(p));
  // Decor goes back to its own side of the meridian: only tappable land is joined.
  for (const p of decor) {
    if (p.shifted) { p.poly = shiftPolygon(p.poly, -p.shifted); p.box = box([p.poly]); p.shifted = 0; }
  }
  return { tappable, decor };
}

function closeRings(poly) {
  return poly.map((r) => [...r, r[0]]);
}
function union(polys) {
  if (polys.length === 0) return [];
  const merged = polygonClipping.union(...polys.map((p) => [closeRings(p)]));
  return merged.map((p) => p.map(cleanRing).filter(Boolean)).filter((p) => p.length);
}

function difference(polys, minus) {
  if (polys.length === 0 || minus.length === 0) return polys;
  const cut = polygonClipping.difference(polys.map(closeRings), ...minus.map((p) => [closeRings(p)]));
  return cut.map((p) => p.map(cleanRing).filter(Boolean)).filter((p) => p.length);
}

// Outer rings counter-clockwise, holes clockwise (y up).
function orient(poly) {
  return poly.map((ring, i) => {
    const ccw = ringArea(ring) > 0;
    return (i === 0) === ccw ? ring : [...ring].reverse();
  });
}
function roundPolys(polys) {
  const f = 10 ** DECIMALS;
  const r = (v) => Math.round(v * f) / f;
  return polys
    // Rings that rounding flattens to a line (area below a millionth of a unit²) are dropped.
    .map((p) => p.map((ring) => cleanRing(ring.map(([x, y]) => [r(x), r(y)]))))
    .filter((p) => p[0] && Math.abs(ringArea(p[0])) > 1e-6)
    .map((p) => p.filter((ring) => ring && Math.abs(ringArea(ring)) > 1e-6))
    .map(orient);
}

function decorLabel(poly) {
  const [lon, lat] = unproject(...interiorPoint(poly));
  return `${lon.toFixed(0)},${lat.toFixed(0)}`;
}

function buildShapes(topo, order) {
  const catalogue = new Set(order);
  const raw = projectTopology(topo);
  const simplified = simplifyTopology(raw);

  const partsOf = new Map(order.map((k) => [k, []]));
  const report = [];
  const cutOut = [];
  for (const geom of simplified.objects.countries.geometries) {
    const owner = ownerOf(geom, catalogue);
    if (!owner) continue;
    const parts = featurePolygons(simplified, raw, geom)
      .map((poly) => ({ poly, area: polygonArea(poly), box: box([poly]), source: geom.properties.name }));
    if (!parts.length && catalogue.has(owner)) {
      // The quantised outline of the smallest country collapses to a line (the Vatican):
      // it becomes the box of that line grown by one quantisation step on every side,
      // cut out of the land around it.
      const g = topojson.feature(topo, geom).geometry;
      const line = g.coordinates.flat(g.type === 'Polygon' ? 1 : 2);
      const [dx, dy] = topo.transform.scale;
      const lons = line.map((q) => q[0]), lats = line.map((q) => q[1]);
      const [w, so, e, n] = [Math.min(...lons) - dx, Math.min(...lats) - dy, Math.max(...lons) + dx, Math.max(...lats) + dy];
      const poly = [[project(w, so), project(e, so), project(e, n), project(w, n)]];
      parts.push({ poly, area: polygonArea(poly), box: box([poly]), source: geom.properties.name });
      cutOut.push({ key: owner, poly });
      report.push(`${owner}: its outline collapses to a line; the box ${[w, so, e, n].map((v) => v.toFixed(4)).join(',')}`);
    }
    partsOf.get(owner).push(...parts);
  }

  for (const t of TRANSFERS) {
    const ring = (t.area.length === 4 && typeof t.area[0] === 'number'
      ? [[t.area[0], t.area[1]], [t.area[2], t.area[1]], [t.area[2], t.area[3]], [t.area[0], t.area[3]]]
      : t.area).map(([lon, lat]) => project(lon, lat));
    const cut = [[...ring, ring[0]]];
    const keep = [];
    let moved = 0;
    const toParts = (multi, source) => multi.map((p) => p.map(cleanRing).filter(Boolean)).filter((p) => p.length)
      .map((poly) => ({ poly, area: polygonArea(poly), box: box([poly]), source }));
    for (const part of partsOf.get(t.from)) {
      if (t.whole) {
        const inside = pointInRing(interiorPoint(part.poly), ring) && part.poly[0].every((q) => pointInRing(q, ring));
        (inside ? partsOf.get(t.to) : keep).push(part);
        moved += inside ? 1 : 0;
        continue;
      }
      const closed = [closeRings(part.poly)];
      const into = toParts(polygonClipping.intersection(closed, cut), part.source);
      keep.push(...toParts(polygonClipping.difference(closed, cut), part.source));
      partsOf.get(t.to).push(...into);
      moved += into.length;
    }
    if (!moved) throw new Error(`${t.land}: no land of ${t.from} in its area`);
    partsOf.set(t.from, keep);
    report.push(`${t.to}: ${t.land}, ${moved} part(s) of ${t.from}`);
  }

  const countries = new Map();
  for (const key of order) {
    const parts = partsOf.get(key);
    if (!parts.length) throw new Error(`no geometry for ${key}`);
    const { tappable, decor } = groupParts(key, parts);
    let shapes;
    try {
      shapes = union(tappable.map((p) => p.poly));
    } catch (e) {
      report.push(`${key}: union failed (${e.message}); parts kept apart`);
      shapes = tappable.map((p) => p.poly);
    }
    const area = shapes.reduce((s, p) => s + polygonArea(p), 0);
    countries.set(key, {
      key, shapes, decor: decor.map((p) => p.poly), area,
      micro: area < MICRO_AREA, enclave: false,
      shifted: tappable.some((p) => p.box[0] < -MAP_WIDTH / 2 || p.box[2] > MAP_WIDTH / 2),
    });
  }

  for (const { key, poly } of cutOut) {
    const pt = interiorPoint(poly);
    for (const o of countries.values()) {
      if (o.key !== key && o.shapes.some((p) => pointInPolygon(pt, p))) o.shapes = difference(o.shapes, [poly]);
    }
  }

  // Where the app centres a micro-state's minimum target.
  for (const c of countries.values()) {
    if (!c.micro) continue;
    let ax = 0, ay = 0, aw = 0;
    for (const p of c.shapes) {
      const a = Math.abs(polygonArea(p)) + 1e-9, [cx, cy] = polygonCentroid(p);
      ax += cx * a; ay += cy * a; aw += a;
    }
    c.centre = MICRO_CENTRES[c.key] ? project(...MICRO_CENTRES[c.key]) : [ax / aw, ay / aw];
    if (!MICRO_CENTRES[c.key] && !c.shapes.some((p) => pointInPolygon(c.centre, p))) {
      const big = c.shapes.reduce((m, p) => (polygonArea(p) > polygonArea(m) ? p : m), c.shapes[0]);
      c.centre = interiorPoint(big);
    }
  }

  // Enclaves: countries whose land lies inside another country's outline.
  for (const c of countries.values()) {
    const big = c.shapes.reduce((m, p) => (Math.abs(polygonArea(p)) > Math.abs(polygonArea(m)) ? p : m), c.shapes[0]);
    const pt = c.centre || interiorPoint(big);
    for (const o of countries.values()) {
      if (o === c || o.micro) continue;
      if (o.shapes.some((p) => pointInRing(pt, p[0]))) { c.enclave = true; c.enclosedBy = o.key; break; }
    }
  }

  // A micro-state has a coast where an edge of its land is no other country's.
  const rounded = new Map(order.map((key) => [key, roundPolys(countries.get(key).shapes)]));
  const edgeUsers = new Map();
  const edgesOf = (polys, visit) => {
    for (const p of polys) for (const ring of p) ring.forEach((a, i) => {
      const b = ring[(i + 1) % ring.length];
      const [u, v] = [`${a}`, `${b}`].sort();
      visit(`${u} ${v}`);
    });
  };
  for (const polys of rounded.values()) edgesOf(polys, (e) => edgeUsers.set(e, (edgeUsers.get(e) || 0) + 1));

  const result = [];
  let vertices = 0;
  const bounds = [Infinity, Infinity, -Infinity, -Infinity];
  for (const key of order) {
    const c = countries.get(key);
    const shapes = rounded.get(key);
    let coast = false;
    if (c.micro) edgesOf(shapes, (e) => { coast = coast || edgeUsers.get(e) === 1; });
    const decor = roundPolys(c.decor);
    const all = box([...shapes, ...decor]);
    for (let i = 0; i < 4; i++) bounds[i] = i < 2 ? Math.min(bounds[i], all[i]) : Math.max(bounds[i], all[i]);
    for (const p of [...shapes, ...decor]) for (const ring of p) vertices += ring.length;
    result.push({
      key,
      box: box(shapes),
      micro: c.micro,
      enclave: c.enclave,
      drawLast: c.micro || c.enclave,
      ...(c.micro ? { centre: c.centre.map((v) => Math.round(v * 10 ** DECIMALS) / 10 ** DECIMALS), coast } : {}),
      shapes: shapes.map((p) => p.map((ring) => ring.flat())),
      decor: decor.map((p) => p.map((ring) => ring.flat())),
    });
    const notes = [];
    if (c.micro) notes.push(`centre ${unproject(...c.centre).map((v) => v.toFixed(2)).join(',')}${coast ? '' : ', landlocked'}`);
    if (c.enclave) notes.push(`enclave in ${c.enclosedBy}`);
    if (c.shifted) notes.push('reaches across 180°');
    if (decor.length) notes.push(`decor ${decor.length}: ${decor.map(decorLabel).join(' ')}`);
    if (notes.length) report.push(`${key}: ${notes.join('; ')}`);
  }
  report.push(`vertices: ${vertices}`);
  const r2 = (v) => Math.round(v * 100) / 100;
  return {
    doc: { format: 1, frame: FRAME.map(r2), bounds: bounds.map(r2), countries: result },
    report,
  };
}

module.exports = {
  buildShapes, project, unproject, FRAME, ringArea,
};
