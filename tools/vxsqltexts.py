#!/usr/bin/env python3
"""SQL Server and Oracle text resources of a test description set.

    vxsqltexts.py SCHEMA TEXTS --outdir DIR

Builds "CSMG", "CSTG", "CSCT", "COMG", "COTG" and "COCT" (little-endian) from
a texts file and the set's schema, and a resource script that embeds them.
Message texts and constraint names are strings of the set's CSTR: the
schema must list them ('string "..."'); they are found there by text.

Texts file, one statement per line ('#' comments, quoted texts in UTF-8,
"\\n" and "\\t" in a quoted text are a line break and a tab, "@fill:N"
stands for N letters x):

    DB version N                     version word of the triggers (CSTG/COTG)
    DB message-format F              F: long, short or a number written as the format word
    DB trigger-format F
    DB constraint-format N           0x10000 (16-byte entries) or 0x10001 (20 bytes)
    DB message NUMBER "text"
    sqlserver trigger FILE insert|update|delete "body"
    oracle trigger FILE CODE EVENT-TIMING "body"    e.g. delete-each, insert-before
    DB unique FILE "name" "text"
    DB foreign FILE CODE VALUE "name" "text"

DB is sqlserver or oracle. A resource kind that the file never mentions is
not produced. The default form is long from description version 0x50000 on,
short before.
"""

import argparse
import os
import shlex
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "vdxdesc"))
import vdxdesc  # noqa: E402

ORACLE_COLUMNS = ["insert-before", "insert-after", "insert-each", "update-before", "update-after",
                  "update-each", "delete-before", "delete-after", "delete-each"]
SQL_EVENTS = ["insert", "update", "delete"]
TYPES = {"sqlserver": ("CSMG", "CSTG", "CSCT"), "oracle": ("COMG", "COTG", "COCT")}


class TextsError(Exception):
    pass


class Db:
    def __init__(self):
        self.version = 0
        self.message_format = None
        self.trigger_format = None
        self.constraint_format = 0x10001
        self.messages = []      # (number, cstr rank)
        self.triggers = {}      # sqlserver: file -> [text|None]*3
        self.oracle = []        # [file, code, [text|None]*9]
        self.constraints = []   # (file, code, kind, name rank, text, value)
        self.used = set()


def text_arg(t):
    # "@fill:N" stands for N letters x (texts too long for a line).
    if t.startswith("@fill:"):
        return "x" * int(t[6:])
    return t.replace("\\n", "\n").replace("\\t", "\t")


def number(t, where):
    try:
        return int(t, 0)
    except ValueError:
        raise TextsError(f"{where}: not a number: {t!r}")


def form(t, where):
    return t if t in ("long", "short") else number(t, where)


def parse(text, schema, strings, filename):
    files = {b.name: b.number for b in schema.files}
    dbs = {"sqlserver": Db(), "oracle": Db()}

    def rank(s, where):
        data = s.encode("cp850")
        if data not in strings:
            raise TextsError(f"{where}: {s!r} is not a string of the set (add a 'string' line)")
        return strings.index(data)

    def file_no(name, where):
        if name not in files:
            raise TextsError(f"{where}: no file {name}")
        return files[name]

    def code(c, where):
        data = c.encode("cp850")
        if len(data) != 4:
            raise TextsError(f"{where}: base code of four characters expected")
        return data

    for lineno, raw in enumerate(text.splitlines(), 1):
        where = f"{filename}:{lineno}"
        tokens = shlex.split(raw, comments=True, posix=True)
        if not tokens:
            continue
        if tokens[0] not in dbs or len(tokens) < 3:
            raise TextsError(f"{where}: DB KEYWORD ... expected")
        db, kw, a = dbs[tokens[0]], tokens[1], tokens[2:]
        if kw == "version":
            db.version = number(a[0], where)
            db.used.add("trigger")
        elif kw == "message-format":
            db.message_format = form(a[0], where)
            db.used.add("message")
        elif kw == "trigger-format":
            db.trigger_format = form(a[0], where)
            db.used.add("trigger")
        elif kw == "constraint-format":
            db.constraint_format = number(a[0], where)
            db.used.add("constraint")
        elif kw == "message":
            db.messages.append((number(a[0], where), rank(text_arg(a[1]), where)))
            db.used.add("message")
        elif kw == "trigger" and tokens[0] == "sqlserver":
            f, event, body = file_no(a[0], where), a[1], text_arg(a[2])
            if event not in SQL_EVENTS:
                raise TextsError(f"{where}: event {event!r}")
            db.triggers.setdefault(f, [None] * 3)[SQL_EVENTS.index(event)] = body
            db.used.add("trigger")
        elif kw == "trigger":
            f, c, col, body = file_no(a[0], where), code(a[1], where), a[2], text_arg(a[3])
            if col not in ORACLE_COLUMNS:
                raise TextsError(f"{where}: event and timing {col!r}")
            entry = next((e for e in db.oracle if e[0] == f and e[1] == c), None)
            if entry is None:
                entry = [f, c, [None] * 9]
                db.oracle.append(entry)
            entry[2][ORACLE_COLUMNS.index(col)] = body
            db.used.add("trigger")
        elif kw == "unique":
            f = file_no(a[0], where)
            db.constraints.append((f, code(schema.code, where), 1, rank(text_arg(a[1]), where), text_arg(a[2]), 0))
            db.used.add("constraint")
        elif kw == "foreign":
            f, c, value = file_no(a[0], where), code(a[1], where), number(a[2], where)
            db.constraints.append((f, c, 2, rank(text_arg(a[3]), where), text_arg(a[4]), value))
            db.used.add("constraint")
        else:
            raise TextsError(f"{where}: unknown statement {kw!r}")
    return dbs


class Block:
    """A text block: NUL-ended texts, addressed by their rank."""

    def __init__(self):
        self.texts = []

    def add(self, t):
        if t is None:
            return -1
        self.texts.append(t.encode("cp1252"))
        return len(self.texts) - 1

    def blob(self):
        return b"".join(t + b"\0" for t in self.texts)


def head(fmt, default_long):
    """Prefix of a message or trigger resource: (bytes, is_long)."""
    if fmt is None:
        fmt = "long" if default_long else "short"
    if fmt == "long":
        return struct.pack("<I", 0x10001), True
    if fmt == "short":
        return b"", False
    return struct.pack("<I", fmt), True  # a given format word, then the long layout


def messages(db, default_long):
    prefix, is_long = head(db.message_format, default_long)
    body = b"".join(struct.pack("<IhH", n, r, 0) for n, r in db.messages)
    return prefix + struct.pack("<H", len(db.messages)) + body


def sql_triggers(db, nfiles, default_long):
    prefix, is_long = head(db.trigger_format, default_long)
    block = Block()
    entries = b""
    for f in range(nfiles):
        texts = db.triggers.get(f, [None] * 3)
        entries += struct.pack("<3i", *(block.add(t) for t in texts))
    start = len(prefix) + 8
    return prefix + struct.pack("<II", db.version, start + len(entries)) + entries + block.blob()


def oracle_triggers(db, default_long):
    prefix, is_long = head(db.trigger_format, default_long)
    block = Block()
    entries = b""
    for f, c, texts in db.oracle:
        entries += struct.pack("<H4s", f, c) + struct.pack("<9i", *(block.add(t) for t in texts))
    start = len(prefix) + 10
    return (prefix + struct.pack("<IIH", db.version, start + len(entries), len(db.oracle)) + entries +
            block.blob())


def constraints(db):
    block = Block()
    entries = b""
    for f, c, kind, name, text, value in db.constraints:
        entries += struct.pack("<H4sHhHhH", f, c, kind, name, 0, block.add(text), 0)
        if db.constraint_format == 0x10001:
            entries += struct.pack("<I", value)
    return (struct.pack("<IHI", db.constraint_format, len(db.constraints), 10 + len(entries)) + entries +
            block.blob())


def build(schema_path, texts_path):
    with open(schema_path, encoding="utf-8") as fh:
        schema = vdxdesc.parse(fh.read(), schema_path)
    res = vdxdesc.build(schema)
    strings = res["CSTR"].split(b"\0")[:-1]
    with open(texts_path, encoding="utf-8") as fh:
        dbs = parse(fh.read(), schema, strings, texts_path)
    default_long = schema.version >= 0x50000
    out = {}
    for name, db in dbs.items():
        mg, tg, ct = TYPES[name]
        if "message" in db.used:
            out[mg] = messages(db, default_long)
        if "trigger" in db.used:
            out[tg] = (sql_triggers(db, len(schema.files), default_long) if name == "sqlserver"
                       else oracle_triggers(db, default_long))
        if "constraint" in db.used:
            out[ct] = constraints(db)
    return schema.set_id, out


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("schema")
    ap.add_argument("texts")
    ap.add_argument("--outdir", required=True)
    a = ap.parse_args(argv)
    try:
        set_id, out = build(a.schema, a.texts)
    except (TextsError, vdxdesc.SchemaError) as e:
        print(f"vxsqltexts: {e}", file=sys.stderr)
        return 1
    os.makedirs(a.outdir, exist_ok=True)
    stem = os.path.splitext(os.path.basename(a.texts))[0]
    lines = [f"// Generated from {os.path.basename(a.texts)}: SQL texts of set {set_id}. Do not edit.\n"]
    for kind, data in sorted(out.items()):
        path = os.path.join(a.outdir, f"{stem}.{kind.lower()}.bin")
        with open(path, "wb") as fh:
            fh.write(data)
        lines.append(f'{set_id} {kind} "{os.path.abspath(path)}"\n')
    with open(os.path.join(a.outdir, f"{stem}.rc"), "w", encoding="utf-8") as fh:
        fh.writelines(lines)
    return 0


if __name__ == "__main__":
    sys.exit(main())
