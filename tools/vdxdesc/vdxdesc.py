#!/usr/bin/env python3
"""Description-set compiler.

Turns one schema text (a set: files, parameter records, sub-structures, fields,
indexes, cells) into the five resources of the set -- "VDXB", "CTDS", "CSTR",
"CTID", "CEXT", all little-endian -- and a resource script that embeds them.

    vdxdesc.py SCHEMA --outdir DIR [--json FILE]

Schema syntax (one statement per line, '#' starts a comment, quoted texts in
UTF-8; texts of the set are stored in code page 850):

    set 2000 CIAL "Fichier commercial"     set id, base code, base name
    version 0x60000                         description version (VDXB)
    descversion 0x10000                     the application's description version
    ctds-format 0x10001                     from 0x50000 on (default 0x10001)
    ctid-format 0x10001                     from 0x50000 on (default 0x10001)
    cext-format 0x10000                     (default 0x10000)
    auxmax 320                              free-field maximum (0x30002 on)
    cells 6 16 18 30 ...                    ascending cell lengths
    string "text"                           an extra string (messages ...)
    keyflags given                          field flags are all written out
                                            (absent = 0) and checked against
                                            the key parts

    struct NAME [no=N] [size=N]             sub-structure (anonymous in CTDS)
      field NAME "Label" TYPE [WIDTH] [[COUNT]] [id=N] [ext=N] [flag=N] [at=N] [str="exact"] [noname]
    end
    file NAME "Label" [id=N] [no=N] [size=N] [pairs=N] [reclen=N] [str="exact"]
      field ...
      zone FIELD | zone @OFFSET:LEN         detached zone (long texts)
      index NAME [id=N] [no=N] [unique] [fixed] [counter] [ident] [extident] [flags=N] [reads=R,...] : PART ...
    end
    vrac NAME "Label" [id=N] [no=N] [size=N] [pairs=N] [str="exact"]
      field ...
    end

Checked values: no= of a file, vrac or index is its number, no= of a struct
its structure (type entry) number; size= the image size; at= a field's offset;
pairs= the number of Get/Set accessor pairs of the generated class (see
accessors()). A value that differs from the derived one is an error.
    index NAME on FILE ... : PART ...       an index declared outside its file

TYPE is a type name (short long date char byte float double string format memo
piece code ulong time variant password shortcut uint real path zstring), tN for
type code N, or a struct name. PART is a field path (AR_Ref, AR_Stat[2],
AR_Frais[1].FR_Denomination) with an optional length (AR_Design(30)) and a
leading '-' for a descending part, or a raw part @OFFSET:LEN:KEYTYPE.

The blocks file, vrac and struct take the type entry numbers in the order they
appear; files and parameter records are numbered in their own order; indexes
through the whole base in the order they are declared.
"""

import argparse
import json
import os
import re
import shlex
import struct
import sys

VERSIONS = {
    # version: (header len, record fmt, index fmt, aux fmt)
    0x20003: (48, 31, 30, 0),
    0x30000: (52, 31, 30, 0),
    0x30001: (54, 31, 33, 0),
    0x30002: (66, 32, 33, 50),
    0x30003: (66, 32, 33, 50),
    0x30004: (66, 32, 34, 50),
    0x40000: (70, 32, 34, 50),
    0x50000: (70, 32, 34, 50),
    0x60000: (78, 32, 34, 60),
}

# Field type codes (CTDS); 11 is no field type.
T_SHORT, T_LONG, T_DATE, T_CHAR, T_BYTE, T_FLOAT, T_DOUBLE = 1, 2, 3, 4, 5, 6, 7
T_STRING, T_FORMAT, T_MEMO = 8, 9, 10
T_PIECE, T_CODE, T_ULONG, T_TIME, T_VARIANT, T_PASSWORD, T_SHORTCUT = 12, 13, 14, 15, 16, 17, 18
T_UINT, T_REAL, T_PATH, T_ZSTRING = 19, 20, 21, 22
TYPE_NAMES = {
    "short": T_SHORT, "long": T_LONG, "date": T_DATE, "char": T_CHAR, "byte": T_BYTE, "float": T_FLOAT,
    "double": T_DOUBLE, "string": T_STRING, "format": T_FORMAT, "memo": T_MEMO, "piece": T_PIECE,
    "code": T_CODE, "ulong": T_ULONG, "time": T_TIME, "variant": T_VARIANT, "password": T_PASSWORD,
    "shortcut": T_SHORTCUT, "uint": T_UINT, "real": T_REAL, "path": T_PATH, "zstring": T_ZSTRING,
}
FIELD_TYPES = frozenset(TYPE_NAMES.values())
FIXED_WIDTH = {T_SHORT: 2, T_LONG: 4, T_DATE: 2, T_CHAR: 1, T_FLOAT: 4, T_DOUBLE: 8, T_ULONG: 4, T_TIME: 6,
               T_SHORTCUT: 2, T_UINT: 4, T_REAL: 8, T_PATH: 260}
# Texts whose width is at most 256 bytes.
SHORT_TEXTS = (T_STRING, T_PIECE, T_CODE, T_PASSWORD, T_ZSTRING)
# Field type -> ascending key part type.
KEY_TYPE = {T_STRING: 0, T_SHORT: 1, T_LONG: 2, T_DATE: 3, T_FLOAT: 4, T_DOUBLE: 5, T_PIECE: 6, T_CODE: 7,
            T_ULONG: 8, T_TIME: 9, T_BYTE: 20, T_SHORTCUT: 22, T_UINT: 24, T_CHAR: 26}
# Key part type -> its fixed width.
KEY_WIDTH = {1: 2, 11: 2, 22: 2, 23: 2, 3: 2, 13: 2, 2: 4, 12: 4, 24: 4, 25: 4, 8: 4, 18: 4, 4: 4,
             14: 4, 5: 8, 15: 8, 9: 6, 19: 6}
# Key reads an index class may offer beyond Exist, ReadEqual and ReadEqGreater.
EXTRA_READS = ("ReadEqLesser", "ReadGreater", "ReadLesser")
INDEX_FLAGS = {"counter": 0x01, "unique": 0x02, "fixed": 0x04, "ident": 0x08, "extident": 0x10}


class SchemaError(Exception):
    pass


def _int(text, where):
    try:
        return int(text, 0)
    except ValueError:
        raise SchemaError(f"{where}: not a number: {text!r}")


class Field:
    def __init__(self, name, label, ftype, width, count, opts, where):
        self.name, self.label, self.ftype, self.width, self.count = name, label, ftype, width, count
        self.id = opts.get("id")
        self.at = opts.get("at")
        self.ext = opts.get("ext", 0)
        self.flag = opts.get("flag")
        self.str = opts.get("str")
        self.noname = opts.get("noname", False)
        self.where = where
        self.offset = None
        self.struct = None  # Block of a sub-structure field


class Index:
    def __init__(self, name, file_name, opts, flags, parts, where):
        self.name, self.file_name, self.opts, self.flags, self.parts = name, file_name, opts, flags, parts
        self.where = where
        self.id = opts.get("id")
        self.str = opts.get("str")
        self.label = name
        self.noname = opts.get("noname", False)
        self.number = None
        self.file = None
        self.keyparts = []  # (offset, len, type)
        self.keyfields = []  # the Field of each part (None for a raw part)
        self.reads = [r for r in opts.get("reads", "").split(",") if r]
        for r in self.reads:
            if r not in EXTRA_READS:
                raise SchemaError(f"{where}: reads= takes {', '.join(EXTRA_READS)}")


class Block:
    def __init__(self, kind, name, label, opts, where):
        self.kind, self.name, self.label, self.opts, self.where = kind, name, label, opts, where
        self.fields, self.zones, self.indexes = [], [], []
        self.id = opts.get("id")
        self.str = opts.get("str")
        self.number = None
        self.type_number = None
        self.size = 0


class Schema:
    def __init__(self):
        self.set_id = None
        self.code = None
        self.base_name = None
        self.version = None
        self.desc_version = 0
        self.ctds_format = 0x10001
        self.ctid_format = 0x10001
        self.cext_format = 0x10000
        self.auxmax = 0
        self.keyflags_given = False
        self.cells = []
        self.strings = []
        self.blocks = []
        self.all_indexes = []


def _options(tokens, where, flag_words=()):
    """Splits key=value options and bare words from the rest."""
    opts, rest = {}, []
    for t in tokens:
        m = re.fullmatch(r"(id|ext|flag|no|reclen|flags|str|at|size|pairs|reads)=(.*)", t)
        if m:
            opts[m.group(1)] = m.group(2) if m.group(1) in ("str", "reads") else _int(m.group(2), where)
        elif t == "noname":
            opts["noname"] = True
        elif t in flag_words:
            opts.setdefault("words", []).append(t)
        else:
            rest.append(t)
    return opts, rest


def parse(text, filename="<schema>"):
    s = Schema()
    block = None
    for lineno, raw in enumerate(text.splitlines(), 1):
        where = f"{filename}:{lineno}"
        try:
            tokens = shlex.split(raw, comments=True, posix=True)
        except ValueError as e:
            raise SchemaError(f"{where}: {e}")
        if not tokens:
            continue
        kw, args = tokens[0], tokens[1:]
        if kw == "end":
            if block is None:
                raise SchemaError(f"{where}: 'end' outside a block")
            block = None
        elif kw in ("file", "vrac", "struct"):
            if block is not None:
                raise SchemaError(f"{where}: '{kw}' inside a block")
            opts, rest = _options(args, where)
            if not rest:
                raise SchemaError(f"{where}: {kw} needs a name")
            label = rest[1] if len(rest) > 1 else rest[0]
            block = Block(kw, rest[0], label, opts, where)
            s.blocks.append(block)
        elif kw == "field":
            if block is None:
                raise SchemaError(f"{where}: field outside a block")
            block.fields.append(_parse_field(args, where))
        elif kw == "zone":
            if block is None or block.kind != "file":
                raise SchemaError(f"{where}: zone outside a file")
            if len(args) != 1:
                raise SchemaError(f"{where}: zone FIELD or zone @OFFSET:LEN")
            block.zones.append((args[0], where))
        elif kw == "index":
            if block is not None and block.kind != "file":
                raise SchemaError(f"{where}: index outside a file")
            s.all_indexes.append(_parse_index(args, where, block))
        elif block is not None:
            raise SchemaError(f"{where}: '{kw}' inside a block")
        elif kw == "set":
            if len(args) != 3 or len(args[1].encode("cp850")) != 4:
                raise SchemaError(f"{where}: set ID CODE \"name\"")
            s.set_id, s.code, s.base_name = _int(args[0], where), args[1], args[2]
        elif kw == "version":
            s.version = _int(args[0], where)
            if s.version not in VERSIONS:
                raise SchemaError(f"{where}: unknown description version {args[0]}")
        elif kw == "descversion":
            s.desc_version = _int(args[0], where)
        elif kw == "ctds-format":
            s.ctds_format = _int(args[0], where)
        elif kw == "ctid-format":
            s.ctid_format = _int(args[0], where)
        elif kw == "cext-format":
            s.cext_format = _int(args[0], where)
        elif kw == "auxmax":
            s.auxmax = _int(args[0], where)
        elif kw == "cells":
            s.cells.extend(_int(a, where) for a in args)
        elif kw == "string":
            s.strings.extend(args)
        elif kw == "keyflags":
            if args != ["given"]:
                raise SchemaError(f"{where}: keyflags given")
            s.keyflags_given = True
        else:
            raise SchemaError(f"{where}: unknown statement '{kw}'")
    if block is not None:
        raise SchemaError(f"{block.where}: block not closed by 'end'")
    if s.set_id is None or s.version is None:
        raise SchemaError(f"{filename}: 'set' and 'version' are required")
    return s


def _parse_field(args, where):
    opts, rest = _options(args, where)
    if len(rest) < 3:
        raise SchemaError(f"{where}: field NAME \"Label\" TYPE [WIDTH] [[COUNT]]")
    name, label, tname = rest[0], rest[1], rest[2]
    width, count = None, 1
    for t in rest[3:]:
        m = re.fullmatch(r"\[(\w+)\]", t)
        if m:
            count = _int(m.group(1), where)
        elif width is None:
            width = _int(t, where)
        else:
            raise SchemaError(f"{where}: unexpected {t!r}")
    m = re.fullmatch(r"t(\d+)", tname)
    if tname in TYPE_NAMES:
        ftype = TYPE_NAMES[tname]
    elif m:
        ftype = int(m.group(1))
    else:
        ftype = tname  # a struct, resolved later
    return Field(name, label, ftype, width, count, opts, where)


def _parse_index(args, where, block):
    if ":" not in args:
        raise SchemaError(f"{where}: index NAME ... : PART ...")
    colon = args.index(":")
    head, parts = args[:colon], args[colon + 1:]
    opts, rest = _options(head, where, INDEX_FLAGS)
    file_name = None
    if len(rest) == 3 and rest[1] == "on":
        file_name = rest[2]
    elif len(rest) != 1 or block is None:
        raise SchemaError(f"{where}: index NAME [on FILE] ... : PART ...")
    flags = opts.get("flags", 0)
    for w in opts.get("words", []):
        flags |= INDEX_FLAGS[w]
    if not parts:
        raise SchemaError(f"{where}: index without key parts")
    idx = Index(rest[0], file_name or block.name, opts, flags, parts, where)
    return idx


# --- Layout -----------------------------------------------------------------

def resolve(s):
    """Numbers the blocks, lays out the fields, builds the key parts."""
    by_name = {}
    files, vracs = [], []
    for t, b in enumerate(s.blocks):
        if b.name in by_name:
            raise SchemaError(f"{b.where}: '{b.name}' declared twice")
        by_name[b.name] = b
        b.type_number = t
        if b.kind == "file":
            b.number = len(files)
            files.append(b)
        elif b.kind == "vrac":
            b.number = len(vracs)
            vracs.append(b)
        own = t if b.kind == "struct" else b.number
        if "no" in b.opts and b.opts["no"] != own:
            raise SchemaError(f"{b.where}: {b.name} is number {own}, not {b.opts['no']}")
    s.files, s.vracs, s.by_name = files, vracs, by_name

    sizing = set()

    def size_of(b):
        if b.size:
            return b.size
        if b.name in sizing:
            raise SchemaError(f"{b.where}: structure {b.name} contains itself")
        sizing.add(b.name)
        off = 0
        names = set()
        for f in b.fields:
            if f.name in names:
                raise SchemaError(f"{f.where}: field {f.name} twice in {b.name}")
            names.add(f.name)
            if isinstance(f.ftype, str):
                sub = by_name.get(f.ftype)
                if sub is None or sub.kind != "struct":
                    raise SchemaError(f"{f.where}: unknown type or structure '{f.ftype}'")
                if sub.type_number == 0:
                    raise SchemaError(f"{sub.where}: a sub-structure cannot be type entry 0 (-0 is no reference)")
                f.struct = sub
                w = size_of(sub)
                if f.width not in (None, w):
                    raise SchemaError(f"{f.where}: width of {sub.name} is {w}")
                f.width = w
            else:
                if f.ftype in FIXED_WIDTH:
                    if f.width not in (None, FIXED_WIDTH[f.ftype]):
                        raise SchemaError(f"{f.where}: type {f.ftype} has width {FIXED_WIDTH[f.ftype]}")
                    f.width = FIXED_WIDTH[f.ftype]
                elif f.ftype == T_BYTE and f.width is None:
                    f.width = 1
                if f.ftype not in FIELD_TYPES:
                    raise SchemaError(f"{f.where}: type {f.ftype} not allowed")
                if not f.width or f.width <= 0:
                    raise SchemaError(f"{f.where}: field {f.name} needs a width")
                if f.ftype in SHORT_TEXTS and f.width > 256:
                    raise SchemaError(f"{f.where}: text of type {f.ftype} is at most 256 bytes")
            if f.count < 1:
                raise SchemaError(f"{f.where}: count below 1")
            if f.at is not None and f.at != off:
                raise SchemaError(f"{f.where}: {f.name} lies at {off}, not {f.at}")
            f.offset = off
            off += f.width * f.count
        if off > 0xFFFF:
            raise SchemaError(f"{b.where}: {b.name} is larger than 65535 bytes")
        b.size = off
        sizing.discard(b.name)
        return off

    for b in s.blocks:
        size_of(b)
        if b.size == 0:
            raise SchemaError(f"{b.where}: {b.name} has no field")
        if "size" in b.opts and b.opts["size"] != b.size:
            raise SchemaError(f"{b.where}: {b.name} is {b.size} bytes, not {b.opts['size']}")
        if "pairs" in b.opts:
            if b.kind == "struct":
                raise SchemaError(f"{b.where}: pairs= belongs to files and parameter records")
            n = len(accessors(b))
            if n != b.opts["pairs"]:
                raise SchemaError(f"{b.where}: {b.name} has {n} accessor pairs, not {b.opts['pairs']}")

    # Indexes, numbered through the base in declaration order.
    s.indexes = list(s.all_indexes)
    for n, idx in enumerate(s.indexes):
        idx.number = n
        if "no" in idx.opts and idx.opts["no"] != n:
            raise SchemaError(f"{idx.where}: {idx.name} is index {n}, not {idx.opts['no']}")
        fb = by_name.get(idx.file_name)
        if fb is None or fb.kind != "file":
            raise SchemaError(f"{idx.where}: unknown file '{idx.file_name}'")
        idx.file = fb
        fb.indexes.append(idx)
        parts = [_key_part(fb, p, idx.where) for p in idx.parts]
        idx.keyparts = [p[:3] for p in parts]
        idx.keyfields = [p[3] for p in parts]
        if sum(p[1] for p in idx.keyparts) > 128:
            raise SchemaError(f"{idx.where}: key of {idx.name} longer than 128 bytes")
    for fb in files:
        fb.indexes.sort(key=lambda i: i.number)
        if len(fb.indexes) > 16:
            raise SchemaError(f"{fb.where}: {fb.name} has more than 16 indexes")
        fb.reclen = fb.opts.get("reclen", fb.size)
        fb.zone_list = []
        for z, where in fb.zones:
            m = re.fullmatch(r"@(\w+):(\w+)", z)
            if m:
                fb.zone_list.append((_int(m.group(1), where), _int(m.group(2), where)))
            else:
                f = next((f for f in fb.fields if f.name == z), None)
                if f is None:
                    raise SchemaError(f"{where}: no field {z} in {fb.name}")
                fb.zone_list.append((f.offset, f.width * f.count))
        if len(fb.zone_list) > 9:
            raise SchemaError(f"{fb.where}: more than 9 detached zones")
        for off, ln in fb.zone_list:
            if ln < 4 or off + ln > fb.reclen:
                raise SchemaError(f"{fb.where}: detached zone {off}:{ln} outside the record")
    if len(files) == 0 or len(s.indexes) < len(files):
        raise SchemaError("a set needs at least one file and as many indexes as files")

    # Identifiers: one space for the whole set.
    seen = {}
    for kind, elem in ([("file", b) for b in files] + [("vrac", b) for b in vracs] +
                       [("index", i) for i in s.indexes] +
                       [("field", f) for b in s.blocks for f in b.fields]):
        if elem.id is None:
            continue
        if not 0 <= elem.id <= 0xFFFF:
            raise SchemaError(f"{elem.where}: identifier out of 16 bits")
        if elem.id in seen:
            raise SchemaError(f"{elem.where}: identifier 0x{elem.id:04X} already names {seen[elem.id]}")
        seen[elem.id] = elem.name
    return s


def _key_part(fb, text, where):
    m = re.fullmatch(r"@(\w+):(\w+):(\w+)", text)
    f = None
    if m:
        off, ln, kt = (_int(g, where) for g in m.groups())
    else:
        desc = text.startswith("-")
        path = text[1:] if desc else text
        m = re.fullmatch(r"(.*?)(?:\((\w+)\))?", path)
        path, length = m.group(1), m.group(2)
        off, f = _field_path(fb, path, where)
        if f.ftype not in KEY_TYPE:
            raise SchemaError(f"{where}: field {f.name} of type {f.ftype} cannot be a key part; give @OFFSET:LEN:TYPE")
        kt = KEY_TYPE[f.ftype]
        ln = f.width if length is None else _int(length, where)
        if desc:
            kt = kt + 10 if kt < 10 else kt + 1
    if not 0 <= kt <= 27:
        raise SchemaError(f"{where}: key part type {kt} unknown")
    if kt in KEY_WIDTH and ln != KEY_WIDTH[kt]:
        raise SchemaError(f"{where}: key part type {kt} is {KEY_WIDTH[kt]} bytes wide")
    if ln <= 0 or ln > 255 or off + ln > fb.opts.get("reclen", fb.size):
        raise SchemaError(f"{where}: key part {text} outside the record")
    return (off, ln, kt, f)


def _field_path(block, path, where):
    off = 0
    cur = block
    f = None
    for step in path.split("."):
        m = re.fullmatch(r"(\w+)(?:\[(\w+)\])?", step)
        if not m or cur is None:
            raise SchemaError(f"{where}: bad field path {path}")
        f = next((x for x in cur.fields if x.name == m.group(1)), None)
        if f is None:
            raise SchemaError(f"{where}: no field {m.group(1)} in {cur.name}")
        i = _int(m.group(2), where) if m.group(2) else 0
        if not 0 <= i < f.count:
            raise SchemaError(f"{where}: element {i} outside {f.name}")
        off += f.offset + i * f.width
        cur = f.struct
    return off, f


# --- Accessors --------------------------------------------------------------

class Accessor:
    """One Get/Set pair of a generated record class.

    kind: 'value' (a field of a plain type), 'element' (a whole sub-structure
    element), 'single' (the one field of a one-field sub-structure, under the
    enclosing field's name), 'block' (a whole element of such a field when
    its one field is an array: copied to or from a caller's buffer; it
    follows its 'single', and the two pairs interleave in the slots: both
    getters, then both setters).
    dims: the counts of the arrays the accessor lies in, outermost first;
    offset: the offset of element 0 of every array; arrays: the array
    fields, one per dim, and steps their element widths; field: the field
    whose type and width the value has; ident: the identifier the accessor
    reports."""

    def __init__(self, name, kind, field, ident, arrays, offset):
        self.name, self.kind, self.field, self.ident = name, kind, field, ident
        self.arrays, self.offset = arrays, offset
        self.dims = [f.count for f in arrays]
        self.steps = [f.width for f in arrays]


def accessors(block):
    """The accessor pairs of a file or parameter record, in slot order.

    Where one sub-structure of several fields is the type of more than one
    field of a block, the accessors of its fields would meet under one name:
    they take the enclosing field's name in front (S_Vente_S_Piece)."""
    out = []

    def walk(b, base, arrays, prefix):
        shared = {}
        for f in b.fields:
            if f.struct is not None:
                shared[f.struct.name] = shared.get(f.struct.name, 0) + 1
        for f in b.fields:
            fa = arrays + ([f] if f.count > 1 else [])
            off = base + f.offset
            name = prefix + f.name
            sub = f.struct
            if sub is not None and len(sub.fields) == 1:
                inner = sub.fields[0]
                ia = fa + ([inner] if inner.count > 1 else [])
                ioff = off + inner.offset
                # Slot order: Get(i, j), Get(i, buffer), Set(i, j, v), Set(i, buffer).
                out.append(Accessor(name, "single", inner, inner.id, ia, ioff))
                if inner.count > 1:
                    out.append(Accessor(name, "block", f, f.id, fa, off))
                if inner.struct is not None:
                    # The single field is itself a sub-structure: its fields follow.
                    inner_shared = len(inner.struct.fields) > 1 and shared.get(sub.name, 0) > 1
                    walk(inner.struct, ioff, ia, name + "_" if inner_shared else prefix)
            elif sub is not None:
                out.append(Accessor(name, "element", f, f.id, fa, off))
                walk(sub, off, fa, name + "_" if shared[sub.name] > 1 else prefix)
            else:
                out.append(Accessor(name, "value", f, f.id, fa, off))

    walk(block, 0, [], "")
    seen = {}
    for a in out:
        sig = (a.name, len(a.dims), a.kind == "block")
        if sig in seen:
            raise SchemaError(f"{a.field.where}: two accessors {a.name} of {block.name} take the same arguments")
        seen[sig] = a
    return out


# --- Strings ----------------------------------------------------------------

class Strings:
    """The CSTR list; a reference is the rank, or the byte offset in 0x20003 and 0x30000."""

    def __init__(self, by_offset):
        self.by_offset = by_offset
        self.items = []
        self.size = 0

    def add(self, text):
        data = text.encode("cp850")
        if b"\0" in data:
            raise SchemaError(f"string {text!r} holds a NUL")
        ref = self.size if self.by_offset else len(self.items)
        if ref > 0x7FFF:
            raise SchemaError("string list too large for 16-bit references")
        self.items.append(data)
        self.size += len(data) + 1
        return ref

    def blob(self):
        return b"".join(d + b"\0" for d in self.items)


def _name_string(elem):
    if getattr(elem, "noname", False):
        return None
    if elem.str is not None:
        return elem.str
    return elem.name if elem.label == elem.name else f"{elem.label};{elem.name}"


# --- Emitters ---------------------------------------------------------------

def build(s):
    """Returns {'VDXB': bytes, 'CTDS': ..., 'CSTR': ..., 'CTID': ..., 'CEXT': ...}."""
    resolve(s)
    v = s.version
    hdr_len, rec_fmt, ind_fmt, aux_fmt = VERSIONS[v]

    # Version limits.
    if len(s.files) > 255:
        raise SchemaError("at most 255 files")
    if len(s.cells) > 255:
        raise SchemaError("at most 255 cells")
    if any(c <= 0 or c > 0xFFFF for c in s.cells) or any(b <= a for a, b in zip(s.cells, s.cells[1:])):
        raise SchemaError("cells must be non-zero and strictly ascending")
    if v < 0x30001 and len(s.vracs) != 7:
        raise SchemaError(f"version 0x{v:X} always has 7 parameter records")
    if v < 0x30002:
        if len(s.indexes) > 255:
            raise SchemaError(f"version 0x{v:X} holds at most 255 indexes")
        if s.auxmax:
            raise SchemaError(f"version 0x{v:X} has no free fields")
    if not 0 <= s.auxmax <= 0xFFFF:
        raise SchemaError("free-field maximum out of 16 bits")
    maxparts = 16 if ind_fmt == 34 else 8
    for idx in s.indexes:
        if len(idx.keyparts) > maxparts:
            raise SchemaError(f"{idx.where}: at most {maxparts} key parts in version 0x{v:X}")
        if ind_fmt == 30 and idx.flags:
            raise SchemaError(f"{idx.where}: version 0x{v:X} has no index flags")
        if not 0 <= idx.flags <= 0xFFFF:
            raise SchemaError(f"{idx.where}: flags out of 16 bits")

    # VDXB: header, record descriptions, index descriptions, cells.
    h = bytearray(78)
    struct.pack_into("<I", h, 0, v)
    h[16] = len(s.files)
    h[17] = len(s.indexes) & 0xFF
    h[18] = len(s.cells)
    struct.pack_into("<I", h, 48, s.desc_version)
    struct.pack_into("<HHH", h, 52, len(s.vracs), len(s.indexes), s.auxmax)
    out = bytearray(h[:hdr_len])
    for fb in s.files:
        rec = bytearray(struct.pack("<HBB", fb.reclen, len(fb.indexes), 0))
        zones = fb.zone_list + [(0, 0)] * (9 - len(fb.zone_list))
        for off, ln in zones:
            rec += struct.pack("<HH", ln, off)
        nums = [i.number for i in fb.indexes] + [0] * (16 - len(fb.indexes))
        rec += bytes(nums) if rec_fmt == 31 else struct.pack("<16H", *nums)
        out += rec
    for idx in s.indexes:
        parts = idx.keyparts + [(0, 0, 0)] * (maxparts - len(idx.keyparts))
        ent = bytearray(struct.pack("<BB", idx.file.number, len(idx.keyparts) - 1))
        if ind_fmt != 30:
            ent += struct.pack("<H", idx.flags)
        for off, ln, kt in parts:
            ent += struct.pack("<HBB", off, ln, kt)
        out += ent
    for c in s.cells:
        out += struct.pack("<HI", c, 0)
    vdxb = bytes(out)

    # CSTR: base name, base code, then every element in block order.
    strs = Strings(v in (0x20003, 0x30000))
    base_name_ref = strs.add(s.base_name)
    strs.add(s.code)

    def ref(elem):
        t = _name_string(elem)
        return -1 if t is None else strs.add(t)

    # Key segment flags: a file field whose offset starts a key part of its file.
    fields = []  # (block, Field, name ref)
    types = []
    for b in s.blocks:
        name_ref = -1 if b.kind == "struct" else ref(b)
        first = len(fields)
        for f in b.fields:
            fields.append((b, f, ref(f)))
        types.append((name_ref, b.size, len(b.fields), first))
    # An index's string is "NAME;NAME" unless the schema gives it.
    index_refs = [-1 if i.noname else strs.add(i.str if i.str is not None else f"{i.name};{i.name}")
                  for i in s.indexes]
    for t in s.strings:
        strs.add(t)

    key_starts = {fb.name: {p[0] for i in fb.indexes for p in i.keyparts} for fb in s.files}
    fentries = bytearray()
    cext = bytearray(struct.pack("<I", s.cext_format))
    for b, f, nref in fields:
        derived = 1 if b.kind == "file" and f.offset in key_starts[b.name] else 0
        if s.keyflags_given:
            flag = f.flag or 0
            if flag != derived:
                raise SchemaError(f"{f.where}: flag of {b.name}.{f.name} is {derived} by the key parts, not {flag}")
        elif f.flag is not None:
            flag = f.flag
        else:
            flag = derived
        ftype = -f.struct.type_number if f.struct else f.ftype
        fentries += struct.pack("<hHHHhH", nref, f.offset, f.width, f.count, ftype, flag)
        cext += struct.pack("<I", f.ext)

    base_block = struct.pack("<h4shhh", s.set_id, s.code.encode("cp850"), base_name_ref,
                             len(s.files), len(s.vracs))
    sections = [base_block, bytes(fentries),
                struct.pack(f"<{len(s.files)}H", *(b.type_number for b in s.files)),
                struct.pack(f"<{len(s.vracs)}H", *(b.type_number for b in s.vracs)),
                b"".join(struct.pack("<hHHH", *t) for t in types),
                struct.pack(f"<{len(index_refs)}h", *index_refs)]
    if v <= 0x30002:
        n_ofs, ofs_fmt, prefix = 5, "<h", b""
    elif v == 0x30003:
        n_ofs, ofs_fmt, prefix = 6, "<h", b""
    elif v <= 0x40000:
        n_ofs, ofs_fmt, prefix = 6, "<I", b""
    else:
        n_ofs, ofs_fmt, prefix = 6, "<I", struct.pack("<I", s.ctds_format)
    pos = len(prefix) + n_ofs * struct.calcsize(ofs_fmt)
    offsets, body = [], b""
    for sec in sections[:n_ofs]:
        offsets.append(pos)
        body += sec
        pos += len(sec)
    if ofs_fmt == "<h" and pos > 0x7FFF:
        raise SchemaError(f"CTDS of version 0x{v:X} is limited to 32767 bytes")
    ctds = prefix + b"".join(struct.pack(ofs_fmt, o) for o in offsets) + body

    # CTID: files, parameter records, indexes, then top-level fields.
    entries = [(2, b.number, b.id) for b in s.files if b.id is not None]
    entries += [(3, b.number, b.id) for b in s.vracs if b.id is not None]
    entries += [(4, i.number, i.id) for i in s.indexes if i.id is not None]
    entries += [(6, n, f.id) for n, (b, f, _) in enumerate(fields) if b.kind != "struct" and f.id is not None]
    body = b"".join(struct.pack("<HHH", *e) for e in entries)
    if v <= 0x40000:
        ctid = struct.pack("<H", len(entries)) + body
    elif s.ctid_format == 0x10001:
        ctid = struct.pack("<IH", s.ctid_format, len(entries)) + body
    else:
        ctid = struct.pack("<I", s.ctid_format)  # maps no identifier

    return {"VDXB": vdxb, "CTDS": ctds, "CSTR": strs.blob(), "CTID": ctid, "CEXT": bytes(cext)}


def model_json(s):
    """The resolved set for the generators of record classes."""
    def field(f):
        d = {"name": f.name, "label": f.label, "type": (-f.struct.type_number if f.struct else f.ftype),
             "offset": f.offset, "width": f.width, "count": f.count, "ext": f.ext}
        if f.struct:
            d["struct"] = f.struct.name
        if f.id is not None:
            d["id"] = f.id
        return d

    return {
        "set": s.set_id, "code": s.code, "name": s.base_name, "version": s.version,
        "blocks": [{"kind": b.kind, "name": b.name, "label": b.label, "number": b.number,
                    "type": b.type_number, "size": b.size, "id": b.id,
                    "fields": [field(f) for f in b.fields]} for b in s.blocks],
        "indexes": [{"name": i.name, "number": i.number, "file": i.file.number, "flags": i.flags,
                     "id": i.id, "parts": i.keyparts} for i in s.indexes],
    }


def write_outputs(schema_path, outdir, json_path=None):
    with open(schema_path, encoding="utf-8") as fh:
        s = parse(fh.read(), schema_path)
    res = build(s)
    os.makedirs(outdir, exist_ok=True)
    stem = f"set{s.set_id}"
    lines = [f"// Generated from {os.path.basename(schema_path)}: description set {s.set_id}. Do not edit.\n"]
    for kind in ("VDXB", "CTDS", "CSTR", "CTID", "CEXT"):
        path = os.path.join(outdir, f"{stem}.{kind.lower()}.bin")
        _write_if_changed(path, res[kind])
        rc_path = os.path.abspath(path).replace("\\", "/")
        lines.append(f'{s.set_id} {kind} "{rc_path}"\n')
    _write_if_changed(os.path.join(outdir, f"{stem}.rc"), "".join(lines).encode("utf-8"))
    if json_path:
        _write_if_changed(json_path, json.dumps(model_json(s), indent=1).encode("utf-8"))
    return s, res


def _write_if_changed(path, data):
    try:
        with open(path, "rb") as fh:
            if fh.read() == data:
                return
    except OSError:
        pass
    with open(path, "wb") as fh:
        fh.write(data)


def main(argv=None):
    ap = argparse.ArgumentParser(description="Compile a description-set schema into its resources.")
    ap.add_argument("schema")
    ap.add_argument("--outdir", required=True)
    ap.add_argument("--json")
    a = ap.parse_args(argv)
    try:
        write_outputs(a.schema, a.outdir, a.json)
    except SchemaError as e:
        print(f"vdxdesc: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
