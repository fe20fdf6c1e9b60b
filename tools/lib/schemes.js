'use strict';
// The colour schemes of the map: a country colour and a background colour each.
// Id 1 is the store's default scheme and carries its default colours as the store
// writes them; the others are bytes of 255.

const SCHEMES = [
  { Id: 1, CountryColor: [0.5254902, 0.7176471, 0.4862745, 1], BackColor: [0.8196079, 0.9607844, 1, 1] },
  { Id: 2, CountryColor: bytes(230, 196, 146), BackColor: bytes(220, 236, 245) }, // sand on pale sea
  { Id: 3, CountryColor: bytes(238, 150, 128), BackColor: bytes(255, 243, 230) }, // coral on cream
  { Id: 4, CountryColor: bytes(168, 150, 212), BackColor: bytes(236, 232, 250) }, // lavender
  { Id: 5, CountryColor: bytes(96, 140, 190), BackColor: bytes(28, 42, 66) },     // blue on night sea
];

function bytes(r, g, b) {
  const f = (v) => Math.round((v / 255) * 1e7) / 1e7;
  return [f(r), f(g), f(b), 1];
}

function colour([r, g, b, a]) {
  return `{"r": ${r}, "g": ${g}, "b": ${b}, "a": ${a}}`;
}

function schemesText(schemes) {
  const rows = schemes.map((s, i) =>
    `    {"Id": ${s.Id}, "CountryColor": ${colour(s.CountryColor)}, "BackColor": ${colour(s.BackColor)}}${i < schemes.length - 1 ? ',' : ''}`);
  return ['{', '  "schemes": [', ...rows, '  ]', '}'].join('\n') + '\n';
}

module.exports = { SCHEMES, schemesText };
