#!/usr/bin/env python3
"""Descriptor-table generator: checks the committed layout data and writes the C++ tables.

Input (the data folder, normally src/paramconfig/data):
  t_param.tsv                 value<TAB>name of every parameter identifier
  <family>/revisions.tsv      revision<TAB>layout<TAB>expected_count<TAB>expected_end
  <family>/<layout>.tsv       position<TAB>name<TAB>flash_index<TAB>count<TAB>size<TAB>offset
Lines starting with '#' and blank lines are ignored. A family folder is used when its
revisions.tsv exists; its revisions are registered in the order of that file.

Output (the output folder):
  t_param.h                   the t_param enumeration and the name table declaration
  paramconfig_names.cpp       the name table
  paramconfig_tables.h        every registration function and the list of them per family
  paramconfig_<family>.cpp    constant rows and one registration function per revision

Every rule is checked before anything is written; a broken rule fails with
"<file>:<line>: error: <message>" and exit status 1, so the build stops.

Family rules: the common rules (names, sizes, unique t_param and flash index, running-sum
offsets, expected counts and ends) apply to every family; what differs per family lives in
its Family entry below and in its rules_<family>() function.
"""

import argparse
import os
import sys

MAX_U16 = 0xFFFF
MAX_U32 = 0xFFFFFFFF


class Row:
    __slots__ = ("pos", "name", "value", "flash", "count", "size", "offset", "line")

    def __init__(self, pos, name, value, flash, count, size, offset, line):
        self.pos, self.name, self.value, self.flash = pos, name, value, flash
        self.count, self.size, self.offset, self.line = count, size, offset, line

    @property
    def end(self):
        return self.offset + self.count * self.size


class Layout:
    def __init__(self, family, name, path):
        self.family, self.name, self.path = family, name, path
        self.rows = []
        self.runs = []  # list of (first row index, last row index) of each offset run

    @property
    def end(self):
        return self.rows[-1].end if self.rows else 0


class Errors:
    def __init__(self):
        self.items = []

    def __call__(self, path, line, msg):
        self.items.append("%s:%s: error: %s" % (path, line, msg))


# ---------------------------------------------------------------- family rules
def rules_k3(layout, err):
    """K3 (Castelor sheet1): the flash index is the position, except that positions 2 and 3
    carry 112 and 113 and positions 112 and 113 carry 2 and 3."""
    swap = {2: 112, 3: 113, 112: 2, 113: 3}
    for r in layout.rows:
        want = swap.get(r.pos, r.pos)
        if r.flash != want:
            err(layout.path, r.line, "flash index %d of '%s' at position %d breaks the K3 rule "
                "(expected %d)" % (r.flash, r.name, r.pos, want))
    if len(layout.runs) != 1:
        err(layout.path, 1, "a K3 layout is one run of offsets from 16")


def rules_k4(layout, err):
    """K4 (Castelor TR-069): the flash index is the position; values are written as two runs,
    the main image from 16 and the B image from 4092; a value of several items has 1-byte items."""
    for r in layout.rows:
        if r.flash != r.pos:
            err(layout.path, r.line, "flash index %d of '%s' differs from its position %d "
                "(K4 rule)" % (r.flash, r.name, r.pos))
        if r.count > 1 and r.size != 1:
            err(layout.path, r.line, "'%s' has %d items of %d bytes; K4 arrays have 1-byte items"
                % (r.name, r.count, r.size))
    if len(layout.runs) != 2:
        err(layout.path, 1, "a K4 layout has a main-image run from 16 and a B-image run from 4092 "
            "(found %d run(s))" % len(layout.runs))


def rules_k7(layout, err):
    """K7 (Vyra): rows follow strictly ascending flash index, so registration, flash-index and
    offset order are one order (flash indices may be skipped, and a skipped index leaves no gap
    in the image); flash indices 32, 91 and 102 belong to no K7 parameter; a value of several
    items has 1-byte items; the values are one run from 32."""
    prev = None
    for r in layout.rows:
        if prev is not None and r.flash <= prev.flash:
            err(layout.path, r.line, "flash index %d of '%s' does not rise above %d of '%s' (K7 rule)"
                % (r.flash, r.name, prev.flash, prev.name))
        if r.flash in (32, 91, 102):
            err(layout.path, r.line, "flash index %d of '%s' is never used by K7 firmware" % (r.flash, r.name))
        if r.count > 1 and r.size != 1:
            err(layout.path, r.line, "'%s' has %d items of %d bytes; K7 arrays have 1-byte items"
                % (r.name, r.count, r.size))
        prev = r
    if len(layout.runs) != 1:
        err(layout.path, 1, "a K7 layout is one run of offsets from 32")


class Family:
    def __init__(self, key, channel, enum_name, fn_prefix, start, restarts, end_limit, rules, label):
        self.key = key                # data folder name
        self.channel = channel        # t_param_channel value
        self.enum_name = enum_name    # t_param_channel enumerator
        self.fn_prefix = fn_prefix    # registration function name prefix (+ revision)
        self.start = start            # offset of the first value (image header size)
        self.restarts = restarts      # offsets at which a new run of values may begin, in order
        self.end_limit = end_limit    # no value may reach beyond this offset
        self.rules = rules
        self.label = label


FAMILIES = [
    Family("k3", 0, "PARAM_CHANNEL_K3", "addParamconfig_", 16, (), 4092, rules_k3,
           "K3 (Castelor sheet1)"),
    # The B image is 4096 bytes with a 16-byte header at offset 4076.
    Family("k4", 1, "PARAM_CHANNEL_K4_TR069", "addParamconfig_tr069_", 16, (4092,), 4076 + 4096,
           rules_k4, "K4 (Castelor TR-069)"),
    Family("k7", 2, "PARAM_CHANNEL_K7", "addParamconfig_vyra_", 32, (), 4096, rules_k7,
           "K7 (Vyra)"),
]


# ---------------------------------------------------------------- reading
def data_lines(path):
    with open(path, encoding="utf-8") as f:
        for no, raw in enumerate(f, 1):
            line = raw.rstrip("\r\n")
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            yield no, line.split("\t")


def parse_int(text, path, no, what, err):
    try:
        if not text.isdigit():
            raise ValueError
        return int(text, 10)
    except ValueError:
        err(path, no, "%s '%s' is not a decimal number" % (what, text))
        return None


def read_t_param(path, err):
    by_value, by_name = {}, {}
    for no, f in data_lines(path):
        if len(f) != 2:
            err(path, no, "expected value<TAB>name")
            continue
        v = parse_int(f[0], path, no, "value", err)
        name = f[1]
        if v is None:
            continue
        if not name.isidentifier():
            err(path, no, "'%s' is not a C++ identifier" % name)
        if v in by_value:
            err(path, no, "value %d repeated" % v)
        if name in by_name:
            err(path, no, "name '%s' repeated" % name)
        by_value[v], by_name[name] = name, v
    return by_value, by_name


def read_layout(fam, name, path, names, err):
    lay = Layout(fam, name, path)
    for no, f in data_lines(path):
        if len(f) != 6:
            err(path, no, "expected 6 fields position, name, flash_index, count, size, offset")
            continue
        nums = [parse_int(f[i], path, no, what, err) for i, what in
                ((0, "position"), (2, "flash index"), (3, "count"), (4, "size"), (5, "offset"))]
        if None in nums:
            continue
        pos, flash, count, size, offset = nums
        value = names.get(f[1])
        if value is None:
            err(path, no, "'%s' is not a t_param name" % f[1])
            continue
        lay.rows.append(Row(pos, f[1], value, flash, count, size, offset, no))
    return lay


# ---------------------------------------------------------------- common rules
def check_layout(lay, err):
    fam = lay.family
    if not lay.rows:
        err(lay.path, 1, "layout has no rows")
        return
    seen_value, seen_flash = {}, {}
    restarts = list(fam.restarts)
    running = fam.start
    lay.runs = [[0, 0]]
    for i, r in enumerate(lay.rows):
        if r.pos != i:
            err(lay.path, r.line, "position %d where %d was expected (positions count from 0)" % (r.pos, i))
        if r.size not in (1, 2, 4):
            err(lay.path, r.line, "element size %d of '%s' is not 1, 2 or 4" % (r.size, r.name))
        if not 1 <= r.count <= MAX_U16:
            err(lay.path, r.line, "element count %d of '%s' is out of range" % (r.count, r.name))
        if r.flash > MAX_U16:
            err(lay.path, r.line, "flash index %d of '%s' does not fit 16 bits" % (r.flash, r.name))
        if r.value in seen_value:
            err(lay.path, r.line, "'%s' already registered on line %d" % (r.name, seen_value[r.value]))
        seen_value[r.value] = r.line
        if r.flash in seen_flash:
            err(lay.path, r.line, "flash index %d already used on line %d" % (r.flash, seen_flash[r.flash]))
        seen_flash[r.flash] = r.line
        if r.offset != running:
            if restarts and r.offset == restarts[0] and running <= restarts[0]:
                restarts.pop(0)
                lay.runs[-1][1] = i - 1
                lay.runs.append([i, i])
            else:
                err(lay.path, r.line, "offset %d of '%s' breaks the running sum (expected %d)"
                    % (r.offset, r.name, running))
        running = r.offset + r.count * r.size
        if running > fam.end_limit:
            err(lay.path, r.line, "'%s' ends at %d, beyond the image limit %d" % (r.name, running, fam.end_limit))
        lay.runs[-1][1] = i
    fam.rules(lay, err)


def load(data_dir, err):
    by_value, names = read_t_param(os.path.join(data_dir, "t_param.tsv"), err)
    known = {f.key for f in FAMILIES}
    for entry in sorted(os.listdir(data_dir)):
        if os.path.isdir(os.path.join(data_dir, entry)) and entry not in known:
            err(os.path.join(data_dir, entry), 0, "unknown descriptor family folder")
    families = []
    for fam in FAMILIES:
        fdir = os.path.join(data_dir, fam.key)
        rpath = os.path.join(fdir, "revisions.tsv")
        if not os.path.isfile(rpath):
            families.append((fam, [], {}))
            continue
        layouts, revisions, seen = {}, [], {}
        for no, f in data_lines(rpath):
            if len(f) != 4:
                err(rpath, no, "expected revision, layout, expected_count, expected_end")
                continue
            rev = parse_int(f[0], rpath, no, "revision", err)
            cnt = parse_int(f[2], rpath, no, "expected count", err)
            end = parse_int(f[3], rpath, no, "expected end", err)
            if None in (rev, cnt, end):
                continue
            if not 0 < rev <= MAX_U32:
                err(rpath, no, "revision %d out of range" % rev)
            if rev in seen:
                err(rpath, no, "revision %d already listed on line %d" % (rev, seen[rev]))
                continue
            seen[rev] = no
            lname = f[1]
            if lname not in layouts:
                lpath = os.path.join(fdir, lname + ".tsv")
                if not lname.isidentifier() or not os.path.isfile(lpath):
                    err(rpath, no, "layout '%s' has no file %s" % (lname, lpath))
                    continue
                lay = read_layout(fam, lname, lpath, names, err)
                check_layout(lay, err)
                layouts[lname] = lay
            lay = layouts[lname]
            if len(lay.rows) != cnt:
                err(rpath, no, "revision %d: layout '%s' has %d parameters, %d expected"
                    % (rev, lname, len(lay.rows), cnt))
            if lay.end != end:
                err(rpath, no, "revision %d: layout '%s' ends at %d, %d expected" % (rev, lname, lay.end, end))
            revisions.append((rev, lay, cnt, end))
        for entry in sorted(os.listdir(fdir)):
            if entry.endswith(".tsv") and entry != "revisions.tsv" and entry[:-4] not in layouts:
                err(os.path.join(fdir, entry), 0, "layout file not used by any revision")
        families.append((fam, revisions, layouts))
    return by_value, families


# ---------------------------------------------------------------- writing
BANNER = "// Generated by tools/paramgen/paramgen.py from src/paramconfig/data; do not edit.\n"


def write_file(path, text):
    # Always rewritten (atomically), so the build sees the outputs newer than the data.
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(tmp, path)


def gen_t_param(by_value):
    out = [BANNER, "#pragma once\n\n",
           "// Parameter identifiers of every descriptor family; values are fixed, gaps are unused.\n",
           "enum t_param : int {\n"]
    for v in sorted(by_value):
        out.append("  %s = %d,\n" % (by_value[v], v))
    out.append("};\n\n")
    out.append("// Name of every t_param value, in ascending value order.\n")
    out.append("struct t_param_name_entry {\n  t_param value;\n  const char* name;\n};\n")
    out.append("constexpr unsigned kParamNameCount = %d;\n" % len(by_value))
    out.append("extern const t_param_name_entry kParamNames[kParamNameCount];\n")
    return "".join(out)


def gen_names(by_value):
    out = [BANNER, '#include "t_param.h"\n\n', "const t_param_name_entry kParamNames[kParamNameCount] = {\n"]
    for v in sorted(by_value):
        out.append('    {%s, "%s"},\n' % (by_value[v], by_value[v]))
    out.append("};\n")
    return "".join(out)


def gen_tables_header(families):
    out = [BANNER, "#pragma once\n\n#include <array>\n\n#include \"ParamDescriptorAttributes.h\"\n\n",
           "// One descriptor table: its family, revision, registration function and the parameter\n",
           "// count and end offset that its data promises (checked at generation time).\n",
           "struct ParamconfigTableInfo {\n  t_param_channel channel;\n  unsigned int svn;\n",
           "  void (*add)();\n  unsigned short expectedCount;\n  unsigned int expectedEnd;\n};\n\n"]
    for fam, revisions, _ in families:
        if revisions:
            out.append("// %s\n" % fam.label)
        for rev, _, _, _ in revisions:
            out.append("void %s%d();\n" % (fam.fn_prefix, rev))
    out.append("\n")
    for fam, revisions, _ in families:
        arr = "kParamconfigTables%s" % fam.key.upper()
        out.append("// %s tables in registration order.\n" % fam.label)
        out.append("inline constexpr std::array<ParamconfigTableInfo, %d> %s{{\n" % (len(revisions), arr))
        for rev, _, cnt, end in revisions:
            out.append("    {%s, %du, &%s%d, %d, %du},\n" % (fam.enum_name, rev, fam.fn_prefix, rev, cnt, end))
        out.append("}};\n\n")
    return "".join(out)


def gen_family_source(fam, revisions, layouts):
    out = [BANNER, "// %s descriptor tables.\n" % fam.label,
           '#include "paramconfig_tables.h"\n#include "paramconfig_rows.h"\n\nnamespace {\n\n']
    for lname in sorted(layouts):
        lay = layouts[lname]
        out.append("const ParamconfigRow k_%s[] = {\n" % lname)
        for r in lay.rows:
            out.append('    {%s, "%s", %d, %d, %d, %d},\n' % (r.name, r.name, r.flash, r.count, r.size, r.offset))
        out.append("};\n\n")
    out.append("}  // namespace\n\n")
    for rev, lay, _, _ in revisions:
        out.append("void %s%d() { paramconfigRegisterRows(%s, %du, k_%s, sizeof(k_%s) / sizeof(k_%s[0])); }\n"
                   % (fam.fn_prefix, rev, fam.enum_name, rev, lay.name, lay.name, lay.name))
    return "".join(out)


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--data", required=True, help="data folder (src/paramconfig/data)")
    ap.add_argument("--out", help="output folder for the generated C++")
    ap.add_argument("--list-outputs", action="store_true", help="print the names of the files written")
    args = ap.parse_args(argv)

    if args.list_outputs:
        names = ["t_param.h", "paramconfig_names.cpp", "paramconfig_tables.h"]
        names += ["paramconfig_%s.cpp" % f.key for f in FAMILIES]
        print(";".join(names))
        return 0

    err = Errors()
    by_value, families = load(args.data, err)
    if err.items:
        for e in err.items:
            print(e, file=sys.stderr)
        print("paramgen: %d error(s); nothing generated" % len(err.items), file=sys.stderr)
        return 1
    if not args.out:
        return 0
    os.makedirs(args.out, exist_ok=True)
    write_file(os.path.join(args.out, "t_param.h"), gen_t_param(by_value))
    write_file(os.path.join(args.out, "paramconfig_names.cpp"), gen_names(by_value))
    write_file(os.path.join(args.out, "paramconfig_tables.h"), gen_tables_header(families))
    for fam, revisions, layouts in families:
        write_file(os.path.join(args.out, "paramconfig_%s.cpp" % fam.key),
                         gen_family_source(fam, revisions, layouts))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
