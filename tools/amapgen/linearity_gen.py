#!/usr/bin/env python3
"""Generates the receive-linearity tables of the K7 amplitude-map presets from their committed data
file. Every table must list its 18 rows in order; a row is 16 bytes between 0x64 and 0xBC, or the
word "unknown". Any other shape fails the build."""
import argparse
import sys

TABLES = ["flat_3_1_6_LE8740X", "flat_3_1_6_LE87612", "siso_en50561_LE8740X", "siso_en50561_LE87612",
          "siso_cispr_LE8740X", "siso_cispr_LE87612", "mimo_en50561_LE8740X", "mimo_en50561_LE87612",
          "mimo_cispr_LE8740X", "mimo_cispr_LE87612", "siso_en50561_3", "mimo_en50561_3"]
ROWS = 18
ROW_BYTES = 16


def fail(msg):
    sys.stderr.write("linearity_gen: %s\n" % msg)
    sys.exit(1)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--data", required=True)
    ap.add_argument("--out", required=True)
    args = ap.parse_args()
    rows = {t: [] for t in TABLES}
    with open(args.data, encoding="utf-8") as f:
        for n, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            fields = line.split("\t")
            if len(fields) != 3:
                fail("line %d: three fields expected" % n)
            name, row, data = fields
            if name not in rows:
                fail("line %d: unknown table %s" % (n, name))
            if int(row) != len(rows[name]):
                fail("line %d: row %s of %s out of order" % (n, row, name))
            if data == "unknown":
                rows[name].append(None)
                continue
            values = [int(x, 16) for x in data.split()]
            if len(values) != ROW_BYTES or any(v < 0x64 or v > 0xBC for v in values):
                fail("line %d: 16 bytes between 0x64 and 0xBC expected" % n)
            rows[name].append(values)
    out = ["// Generated from src/view/custom/data/pbo_rx_linearity_tables.tsv by tools/amapgen/linearity_gen.py;",
           "// do not edit."]
    for t in TABLES:
        if len(rows[t]) != ROWS:
            fail("%s: %d rows, %d expected" % (t, len(rows[t]), ROWS))
        out.append("{\"%s\", {" % t)
        for r in rows[t]:
            if r is None:
                out.append("  {false, {}},")
            else:
                out.append("  {true, {%s}}," % ", ".join("0x%02X" % v for v in r))
        out.append("}},")
    text = "\n".join(out) + "\n"
    try:
        with open(args.out, encoding="utf-8") as f:
            if f.read() == text:
                return
    except OSError:
        pass
    with open(args.out, "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    main()
