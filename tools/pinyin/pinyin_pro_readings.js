#!/usr/bin/env node
// Writes "character<TAB>reading" for every CJK ideograph that npm's pinyin-pro reads, its
// single-character (most frequent) reading, toneless with ü as v. Only for checking
// common_readings.tsv with gen_pinyin_table.py --compare; the build never runs it.
//
// Usage: node pinyin_pro_readings.js PATH_TO_PINYIN_PRO_PACKAGE > second.tsv
// (the package unpacked in a scratch folder outside the repository, e.g. from `npm pack pinyin-pro`)
const path = require('path');
if (process.argv.length < 3) {
  console.error('usage: node pinyin_pro_readings.js PATH_TO_PINYIN_PRO_PACKAGE');
  process.exit(2);
}
const { pinyin } = require(path.resolve(process.argv[2]));
const ranges = [[0x3400, 0x4dbf], [0x4e00, 0x9fff], [0xf900, 0xfaff]];
const out = [];
for (const [first, last] of ranges) {
  for (let cp = first; cp <= last; ++cp) {
    const ch = String.fromCodePoint(cp);
    const reading = pinyin(ch, { toneType: 'none', v: true });
    if (/^[a-z]+$/.test(reading)) out.push(`${ch}\t${reading}`);
  }
}
process.stdout.write(out.join('\n') + '\n');
