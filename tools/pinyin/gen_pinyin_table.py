#!/usr/bin/env python3
"""Generates src/masterdata/PinyinTable.inc: the syllable table and the GBK character index of
the goods-code simple code.

Base list of readings: pinyin_dict.go of Debian's golang-github-mozillazg-go-pinyin-dev
(github.com/mozillazg/go-pinyin, MIT licence, data from github.com/mozillazg/pinyin-data), first
reading of each character. common_readings.tsv beside this tool replaces it for the characters
whose common reading is another one (decided against a second public list, see README.md).

GBK codes are decoded with glibc's iconv ("GBK"), the same converter the program uses at run
time, so the index and the lookup agree on every code.

Usage: gen_pinyin_table.py [--dict pinyin_dict.go] [--decisions common_readings.tsv]
                           [--out PinyinTable.inc] [--compare second_list.tsv]
With --compare, nothing is written: the tool lists the characters on which a second list
(lines "character<TAB>reading") gives another initial than the generated table and that
common_readings.tsv does not decide, and fails when there is any.
"""
import argparse
import ctypes
import ctypes.util
import re
import subprocess
import sys
import unicodedata
from pathlib import Path

DEFAULT_DICT = "/usr/share/gocode/src/github.com/mozillazg/go-pinyin/pinyin_dict.go"
ROOT = Path(__file__).resolve().parents[2]
DEFAULT_OUT = ROOT / "src" / "masterdata" / "PinyinTable.inc"
DEFAULT_DECISIONS = Path(__file__).resolve().parent / "common_readings.tsv"

LEAD_FIRST, LEAD_LAST = 0x81, 0xFE
TRAIL_FIRST, TRAIL_LAST = 0x40, 0xFE
TRAILS = TRAIL_LAST - TRAIL_FIRST + 1  # 191
ENTRIES = (LEAD_LAST - LEAD_FIRST + 1) * TRAILS  # 24066


def find_dict():
    p = Path(DEFAULT_DICT)
    if p.exists():
        return p
    out = subprocess.run(["dpkg", "-L", "golang-github-mozillazg-go-pinyin-dev"],
                         capture_output=True, text=True, check=True).stdout
    for line in out.splitlines():
        if line.endswith("/pinyin_dict.go"):
            return Path(line)
    sys.exit("pinyin_dict.go not found: install golang-github-mozillazg-go-pinyin-dev")


def toneless(reading):
    """'zhōng' -> 'zhong', 'lǜ' -> 'lv', 'ń' -> 'n'."""
    s = unicodedata.normalize("NFD", reading)
    s = s.replace("u\u0308", "v")
    s = "".join(c for c in s if not unicodedata.combining(c))
    s = s.lower()
    if not re.fullmatch(r"[a-z]{1,6}", s):
        raise ValueError(f"unexpected reading {reading!r}")
    return s


def read_dict(path):
    """Code point -> all readings of the base list, toneless, the first one first."""
    readings = {}
    pat = re.compile(r'^\s*0x([0-9A-Fa-f]+):\s*"([^"]*)"')
    for line in path.read_text(encoding="utf-8").splitlines():
        m = pat.match(line)
        if m:
            listed = [toneless(r.strip()) for r in m.group(2).split(",") if r.strip()]
            if listed:
                readings[int(m.group(1), 16)] = listed
    return readings


def read_decisions(path, base):
    """Code point -> decided reading. A reading must be a syllable the base list knows, so that
    a typing slip stops the tool instead of reaching the table."""
    known = {r for listed in base.values() for r in listed}
    decided = {}
    for n, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        if not line.strip() or line.startswith("#"):
            continue
        fields = line.split("\t")
        if len(fields) != 3 or len(fields[0]) != 1 or not fields[2].strip():
            sys.exit(f"{path}:{n}: expected character, reading and reason separated by tabs")
        cp, reading = ord(fields[0]), fields[1]
        if cp in decided:
            sys.exit(f"{path}:{n}: {fields[0]} is decided twice")
        if cp not in base:
            sys.exit(f"{path}:{n}: {fields[0]} is not in the base list")
        if reading not in known:
            sys.exit(f"{path}:{n}: {reading!r} is not a syllable of the base list")
        decided[cp] = reading
    return decided


def read_second_list(path):
    second = {}
    for line in path.read_text(encoding="utf-8").splitlines():
        fields = line.split("\t")
        if len(fields) >= 2 and len(fields[0]) == 1 and re.fullmatch(r"[a-z]+", fields[1]):
            second[ord(fields[0])] = fields[1]
    return second


class Iconv:
    """glibc iconv from GBK to UTF-32LE, one code at a time."""

    def __init__(self):
        self.libc = ctypes.CDLL(ctypes.util.find_library("c"), use_errno=True)
        self.libc.iconv_open.restype = ctypes.c_void_p
        self.libc.iconv_open.argtypes = [ctypes.c_char_p, ctypes.c_char_p]
        self.libc.iconv.restype = ctypes.c_size_t
        self.libc.iconv.argtypes = [ctypes.c_void_p,
                                    ctypes.POINTER(ctypes.c_char_p), ctypes.POINTER(ctypes.c_size_t),
                                    ctypes.POINTER(ctypes.c_char_p), ctypes.POINTER(ctypes.c_size_t)]
        self.cd = self.libc.iconv_open(b"UTF-32LE", b"GBK")
        if self.cd in (None, ctypes.c_void_p(-1).value):
            sys.exit("iconv cannot convert from GBK")

    def decode(self, code):
        self.libc.iconv(self.cd, None, None, None, None)  # reset the shift state
        src = ctypes.create_string_buffer(code, len(code))
        dst = ctypes.create_string_buffer(16)
        pin = ctypes.c_char_p(ctypes.addressof(src))
        pout = ctypes.c_char_p(ctypes.addressof(dst))
        nin = ctypes.c_size_t(len(code))
        nout = ctypes.c_size_t(16)
        r = self.libc.iconv(self.cd, ctypes.byref(pin), ctypes.byref(nin),
                            ctypes.byref(pout), ctypes.byref(nout))
        if r == ctypes.c_size_t(-1).value or nin.value != 0:
            return None
        data = dst.raw[:16 - nout.value]
        if len(data) != 4:
            return None
        return int.from_bytes(data, "little")


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--dict", type=Path, help="pinyin_dict.go (found through dpkg if omitted)")
    ap.add_argument("--decisions", type=Path, default=DEFAULT_DECISIONS)
    ap.add_argument("--out", type=Path, default=DEFAULT_OUT)
    ap.add_argument("--compare", type=Path, help="second list to check the decisions against")
    args = ap.parse_args()

    base = read_dict(args.dict or find_dict())
    decided = read_decisions(args.decisions, base)
    readings = {cp: listed[0] for cp, listed in base.items()}
    readings.update(decided)
    changed = sum(1 for cp, r in decided.items() if r != base[cp][0])
    conv = Iconv()

    codes = [0] * ENTRIES
    for lead in range(LEAD_FIRST, LEAD_LAST + 1):
        for trail in range(TRAIL_FIRST, TRAIL_LAST + 1):
            if trail == 0x7F:
                continue
            cp = conv.decode(bytes([lead, trail]))
            if cp is None or cp not in readings:
                continue
            codes[(lead - LEAD_FIRST) * TRAILS + (trail - TRAIL_FIRST)] = cp

    syllables = sorted({readings[cp] for cp in codes if cp})
    number = {s: i + 1 for i, s in enumerate(syllables)}
    index = [number[readings[cp]] if cp else 0 for cp in codes]

    # Every hanzi of GB 2312 (rows 0xB0-0xF7, trail 0xA1-0xFE) must have its reading.
    missing = []
    for lead in range(0xB0, 0xF8):
        for trail in range(0xA1, 0xFF):
            if lead == 0xD7 and trail >= 0xFA:
                continue  # the five empty places at the end of row 55
            if not index[(lead - LEAD_FIRST) * TRAILS + (trail - TRAIL_FIRST)]:
                missing.append(f"{lead:02X}{trail:02X}")
    if missing:
        sys.exit("GB 2312 hanzi without a reading: " + " ".join(missing))

    if args.compare:
        second = read_second_list(args.compare)
        undecided = [cp for cp in codes if cp and cp in second and cp not in decided
                     and second[cp][0] != readings[cp][0]]
        for cp in undecided:
            print(f"{chr(cp)}\tU+{cp:04X}\tbase {','.join(base[cp])}\tsecond {second[cp]}")
        print(f"{len(undecided)} GBK characters with another initial in the second list "
              f"and no decision")
        sys.exit(1 if undecided else 0)

    filled = sum(1 for v in index if v)
    lines = [
        "// Generated by tools/pinyin/gen_pinyin_table.py — do not edit by hand.",
        "// Readings: pinyin_dict.go of golang-github-mozillazg-go-pinyin-dev",
        "// (github.com/mozillazg/go-pinyin, MIT licence, (c) 2016 mozillazg; data from",
        "// github.com/mozillazg/pinyin-data), first reading of each character, except the",
        f"// {len(decided)} characters of tools/pinyin/common_readings.tsv ({changed} of them read",
        "// otherwise than the base list).",
        f"// {len(syllables)} syllables; {filled} of {ENTRIES} GBK codes have a reading.",
        "",
        f"static constexpr int kSyllableCount = {len(syllables)};",
        "static const char* const kSyllables[kSyllableCount + 1] = {",
        '    "",',
    ]
    row = []
    for s in syllables:
        row.append(f'"{s}",')
        if len(row) == 10:
            lines.append("    " + " ".join(row))
            row = []
    if row:
        lines.append("    " + " ".join(row))
    lines.append("};")
    lines.append("")
    lines.append(f"static const unsigned short kCharIndex[{ENTRIES}] = {{")
    for lead in range(LEAD_FIRST, LEAD_LAST + 1):
        start = (lead - LEAD_FIRST) * TRAILS
        chunk = index[start:start + TRAILS]
        lines.append(f"    // lead 0x{lead:02X}")
        for i in range(0, TRAILS, 16):
            lines.append("    " + ",".join(str(v) for v in chunk[i:i + 16]) + ",")
    lines.append("};")
    args.out.write_text("\n".join(lines) + "\n", encoding="utf-8")
    print(f"{args.out}: {len(syllables)} syllables, {filled} codes with a reading, "
          f"{len(decided)} decided readings ({changed} differ from the base list)")


if __name__ == "__main__":
    main()
