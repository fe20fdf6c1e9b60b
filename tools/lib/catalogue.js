'use strict';
// The country catalogue: which keys exist, what they are called, and which map
// features belong to which of them.

// The 193 member states of the United Nations (ISO 3166-1 alpha-2).
const UN_MEMBERS = `
AF AL DZ AD AO AG AR AM AU AT AZ BS BH BD BB BY BE BZ BJ BT BO BA BW BR BN BG BF BI
CV KH CM CA CF TD CL CN CO KM CG CD CR CI HR CU CY CZ DK DJ DM DO EC EG SV GQ ER EE
SZ ET FJ FI FR GA GM GE DE GH GR GD GT GN GW GY HT HN HU IS IN ID IR IQ IE IL IT JM
JP JO KZ KE KI KP KR KW KG LA LV LB LS LR LY LI LT LU MG MW MY MV ML MT MH MR MU MX
FM MD MC MN ME MA MZ MM NA NR NP NL NZ NI NE NG MK NO OM PK PW PA PG PY PE PH PL PT
QA RO RU RW KN LC VC WS SM ST SA SN RS SC SL SG SK SI SB SO ZA SS ES LK SD SR SE CH
SY TJ TZ TH TL TG TO TT TN TR TM TV UG UA AE GB US UY UZ VU VE VN YE ZM ZW
`.trim().split(/\s+/);

// The two observer states and the territories most country lists carry as well.
const OTHERS = ['VA', 'PS', 'XK', 'TW', 'EH'];

const KEYS = [...UN_MEMBERS, ...OTHERS];

const LANGUAGES = ['EN', 'DE', 'ES', 'FR', 'RU'];

// Names where the package's choice is a formal name, an abbreviation or ambiguous.
// Everything else takes the shortest name the package offers for the language.
const NAME_OVERRIDES = {
  EN: {
    AE: 'United Arab Emirates', BN: 'Brunei', CD: 'DR Congo', CG: 'Congo',
    CI: 'Ivory Coast', FM: 'Micronesia', GB: 'United Kingdom', LA: 'Laos',
    MD: 'Moldova', ST: 'São Tomé and Príncipe', SY: 'Syria', TL: 'East Timor',
    US: 'United States', VA: 'Vatican City',
  },
  DE: {
    BN: 'Brunei', CD: 'DR Kongo', CG: 'Kongo', PS: 'Palästina', SY: 'Syrien',
    US: 'USA', GB: 'Großbritannien',
  },
  ES: {
    BN: 'Brunéi', CD: 'RD del Congo', CG: 'Congo', CZ: 'Chequia', KP: 'Corea del Norte',
    KR: 'Corea del Sur', LA: 'Laos', SY: 'Siria', TL: 'Timor Oriental', VA: 'Vaticano',
  },
  FR: {
    AE: 'Émirats arabes unis', BN: 'Brunei', CD: 'RD Congo', CF: 'République centrafricaine',
    CG: 'Congo', CI: "Côte d'Ivoire", CZ: 'Tchéquie', DO: 'République dominicaine',
    SA: 'Arabie saoudite', SZ: 'Eswatini', TL: 'Timor oriental', TZ: 'Tanzanie',
    US: 'États-Unis', VA: 'Vatican',
  },
  RU: {
    CD: 'ДР Конго', CF: 'Центральноафриканская Республика', CG: 'Конго', CN: 'Китай',
    EH: 'Западная Сахара', KP: 'Северная Корея', KR: 'Южная Корея', PS: 'Палестина',
  },
};

// The catalogue's territory follows the UN General Assembly's position where the source
// (Natural Earth, which draws who holds the land) draws otherwise. Every choice below is
// listed with its reason in README.md ("Territorial choices"), whose table
// check-data.js and tests/app/DataCheckTest.cpp check.

// Map features that carry no catalogue key of their own, by their Natural Earth name:
// the country they are drawn with (null: not drawn). Whether a part is tappable or
// decor is decided by distance (see lib/shapes.js), not here.
const FEATURE_OWNERS = {
  'Kosovo': 'XK', 'Somaliland': 'SO', 'N. Cyprus': 'CY', 'Siachen Glacier': 'IN',
  'Indian Ocean Ter.': 'AU', 'Ashmore and Cartier Is.': 'AU', 'Antarctica': null,
  'Dhekelia': 'GB', 'Akrotiri': 'GB', 'Cyprus U.N. Buffer Zone': 'CY', 'USNB Guantanamo Bay': 'CU',
  'Baikonur': 'KZ', 'Coral Sea Is.': 'AU', 'Clipperton I.': 'FR', 'Spratly Is.': null,
  'Bajo Nuevo Bank': null, 'Serranilla Bank': null, 'Scarborough Reef': null,
};

// Territories with an ISO code of their own that are not in the catalogue.
const TERRITORY_OWNERS = {
  MP: 'US', VI: 'US', GU: 'US', AS: 'US', PR: 'US', UM: 'US',
  GS: 'GB', IO: 'MU', SH: 'GB', PN: 'GB', AI: 'GB', FK: 'GB', KY: 'GB', BM: 'GB',
  VG: 'GB', TC: 'GB', MS: 'GB', JE: 'GB', GG: 'GB', IM: 'GB', GI: 'GB',
  NU: 'NZ', CK: 'NZ', TK: 'NZ',
  AW: 'NL', CW: 'NL', SX: 'NL', BQ: 'NL',
  PM: 'FR', WF: 'FR', MF: 'FR', BL: 'FR', PF: 'FR', NC: 'FR', TF: 'FR',
  GF: 'FR', GP: 'FR', MQ: 'FR', RE: 'FR', YT: 'FR',
  AX: 'FI', GL: 'DK', FO: 'DK', MO: 'CN', HK: 'CN',
  HM: 'AU', NF: 'AU', CX: 'AU', CC: 'AU', SJ: 'NO', BV: 'NO', AQ: null,
};

// Land the source draws with one country that the catalogue gives to another. `area` is a
// box [west, south, east, north] or a ring of [lon, lat] points; `whole`: only the source
// country's separate parts lying inside the area move (an island or a peninsula drawn as
// its own polygon), else the area is cut out of its land.
const TRANSFERS = [
  // West of the berm, Natural Earth draws Western Sahara with Morocco; the territory ends at
  // the parallel 27°40' N and the meridian 8°40' W.
  { land: 'Western Sahara west of the berm', from: 'MA', to: 'EH', area: [-20, 15, -8.6667, 27.6667] },
  // Crimea and Sevastopol: one polygon of Russia's in the source; the Kerch Strait parts it
  // from the Taman peninsula (east of 36.7° E).
  { land: 'Crimea and Sevastopol', from: 'RU', to: 'UA', area: [32, 44, 36.7, 46.3], whole: true },
  // The Golan Heights: the source's Israel east of the lines of 4 June 1967 (the Jordan
  // above the Sea of Galilee, the lake's eastern shore, the Yarmouk below it).
  { land: 'Golan Heights', from: 'IL', to: 'SY',
    area: [[35.62, 33.34], [35.628, 33.10], [35.636, 32.89], [35.65, 32.84], [35.648, 32.70],
      [35.62, 32.62], [36.2, 32.6], [36.2, 33.6]] },
  // Mayotte: drawn with France in the source.
  { land: 'Mayotte', from: 'FR', to: 'KM', area: [44.8, -13.2, 45.5, -12.5], whole: true },
];

module.exports = {
  UN_MEMBERS, OTHERS, KEYS, LANGUAGES, NAME_OVERRIDES, FEATURE_OWNERS, TERRITORY_OWNERS, TRANSFERS,
};
