#!/usr/bin/env python3
"""Generates src/masterdata/PinyinTable.inc: the syllable table and the GBK character index of
the goods-code simple code.

Source of the readings: pinyin_dict.go of Debian's golang-github-mozillazg-go-pinyin-dev
(github.com/mozillazg/go-pinyin, MIT licence, data from github.com/mozillazg/pinyin-data).
The first reading listed for a character is its common one and is the one we keep.

GBK codes are decoded with glibc's iconv ("GBK"), the same converter the program uses at run
time, so the index and the lookup agree on every code.

Usage: gen_pinyin_table.py [pinyin_dict.go] [output.inc]
"""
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

LEAD_FIRST, LEAD_LAST = 0x81, 0xFE
TRAIL_FIRST, TRAIL_LAST = 0x40, 0xFE
TRAILS = TRAIL_LAST - TRAIL_FIRST + 1  # 191
ENTRIES = (LEAD_LAST - LEAD_FIRST + 1) * TRAILS  # 24066


def find_dict():
    if len(sys.argv) > 1:
        return Path(sys.argv[1])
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
    readings = {}
    pat = re.compile(r'^\s*0x([0-9A-Fa-f]+):\s*"([^"]*)"')
    for line in path.read_text(encoding="utf-8").splitlines():
        m = pat.match(line)
        if m:
            first = m.group(2).split(",")[0].strip()
            if first:
                readings[int(m.group(1), 16)] = toneless(first)
    return readings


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
    dict_path = find_dict()
    out_path = Path(sys.argv[2]) if len(sys.argv) > 2 else DEFAULT_OUT
    readings = read_dict(dict_path)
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

    filled = sum(1 for v in index if v)
    lines = [
        "// Generated by tools/pinyin/gen_pinyin_table.py — do not edit by hand.",
        "// Readings: pinyin_dict.go of golang-github-mozillazg-go-pinyin-dev",
        "// (github.com/mozillazg/go-pinyin, MIT licence, (c) 2016 mozillazg; data from",
        "// github.com/mozillazg/pinyin-data), first (common) reading of each character.",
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
    out_path.write_text("\n".join(lines) + "\n", encoding="utf-8")
    print(f"{out_path}: {len(syllables)} syllables, {filled} codes with a reading")


if __name__ == "__main__":
    main()
