'use strict';
// Country names in the five languages of the name table, and the catalogue order.
const { KEYS, LANGUAGES, NAME_OVERRIDES } = require('./catalogue');

function packageNames(lang) {
  return require(`i18n-iso-countries/langs/${lang.toLowerCase()}.json`).countries;
}

// The package lists formal and short forms together; the shortest is the common one
// often enough that the override table stays small.
function shortest(entry) {
  const all = Array.isArray(entry) ? entry : [entry];
  return all.reduce((best, n) => (n.length < best.length ? n : best));
}

function buildNames() {
  const tables = Object.fromEntries(LANGUAGES.map((l) => [l, packageNames(l)]));
  const names = {};
  for (const key of KEYS) {
    names[key] = {};
    for (const lang of LANGUAGES) {
      const name = NAME_OVERRIDES[lang][key] ?? (tables[lang][key] && shortest(tables[lang][key]));
      if (!name) throw new Error(`no ${lang} name for ${key}`);
      if (/["\\\n\r]/.test(name)) throw new Error(`name of ${key} in ${lang} needs escaping: ${name}`);
      names[key][lang] = name.normalize('NFC');
    }
  }
  return names;
}

// Alphabetical by English name, folded to plain lower-case letters so the order
// does not depend on the collation tables of the machine that runs the tool.
function fold(s) {
  return s.normalize('NFD').replace(/[\u0300-\u036f]/g, '').toLowerCase();
}

function catalogueOrder(names) {
  return Object.keys(names).sort((a, b) => {
    const fa = fold(names[a].EN), fb = fold(names[b].EN);
    if (fa !== fb) return fa < fb ? -1 : 1;
    return a < b ? -1 : a > b ? 1 : 0;
  });
}

// One opening line, seven lines per country, the closing line; LF only, no BOM.
// Names are written as UTF-8, never as \u escapes, so a line search sees the text.
function translatesText(names, order) {
  const lines = ['{'];
  order.forEach((key, i) => {
    lines.push(`  "${key}": {`);
    LANGUAGES.forEach((lang, j) => {
      lines.push(`    "${lang}": "${names[key][lang]}"${j < LANGUAGES.length - 1 ? ',' : ''}`);
    });
    lines.push(i < order.length - 1 ? '  },' : '  }');
  });
  lines.push('}');
  return lines.join('\n') + '\n';
}

module.exports = { buildNames, catalogueOrder, translatesText, fold };
