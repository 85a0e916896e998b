#!/usr/bin/env python3
"""Builds the packed resources of the window toolkit from readable sources.

usage: gen_gxres.py --name NAME --out DIR [--errcodes TABLE] [--ids TABLE] SOURCE...

Writes DIR/NAME.rc (CP1252, to be included by a resource script) and one
binary file per packed resource beside it (NAME_<type>_<id>.bin; windres
finds them through the include path). The script also holds the string
table of the message texts that the message tables name.

A source (UTF-8) is a run of sections; "#" starts a comment line; texts
are JSON strings ("\\u00a0" for the no-break space, "\\n" for a line break)
and are written in code page 1252. Wherever a number is read, a name of the
id table (--ids, the toolkit's gx/toolkit/res/ids.tsv) may stand for it.

  [STR# id]              one text per line: item 1, 2, ...
  "text"

  [POPUP id]             code, bitmap id, text; the empty end entry is added
  code image "text"

  [TABCTRL id]           page id and tab text
  page "text"

  [CMDDESCR id large=B small=B outlook=B short=L long=L]
  command large small outlook flags
                         bitmap ids B and STR# lists L (0 or left out:
                         none); image indexes -1 for none; the record of
                         id 0 that ends the table is added

  [CONTEXTMENU id]       command and text; "separator" alone is one; the
  command "text"         empty end entry is added

  [TOOLBARDESCR id set=S]  command, button style and shown flag; S the
  command style shown     image-set selector (nonzero: the first set)
  [STRINGS 1]            plain strings of the string table (the section's
  id "text"              id is not used): for texts whose block of 16 ids
                         the message texts share

  [FHD id]               a field dictionary's files (id: the dictionary):
  file open count "title" "name" "label"
                         file number, open request code, default count

  [FET id]               stored criteria of a dictionary file (id: its
  criterion set file field connector "group" "from" "to"
  separator connector    number)

  [FFL id]               field lists (id: the dictionary): description set,
  set file count "name"  file identifier, field count; the end entry is added

  [FFD id]               fields of the lists, in order (id: the dictionary):
  field typed flags length "name"
                         identifier, typed flag, edit flags, length

  [MSGTABLE id next=N style=S]
  first[..last] [text=ID] [style=S] ["text"]

  [RCDATA id]            raw data, written in line order: a bare number is
  number ... "text" ...  a 16-bit word (-32768..65535), a text its bytes
                         and a zero byte

  [SQLSTR id]            a command text of the SQL object API (resource
  "text"                 type "SQLSTR"): its lines joined by line breaks,
                         then a zero byte

A message-table entry covers first..last (one code by default); its text id
is its first code unless text=ID says otherwise (-1: the system's text of an
operating-system error, else string 65535). The string of a text id comes
from the entry's own text when it gives one, otherwise from the error table
(runtime/res/errcodes.tsv, whose code is the text id): a text is never
written twice.
"""
import argparse
import hashlib
import json
import os
import re
import struct
import sys

from gen_ids import read_table as read_id_table

_decoder = json.JSONDecoder()
# Names of the id table and their numbers.
_ids = {}


class SourceError(Exception):
    pass


def cp1252(text, where):
    try:
        return text.encode("cp1252")
    except UnicodeEncodeError as e:
        raise SourceError(f"{where}: text not in code page 1252: {e.object[e.start:e.end]!r}")


def split_line(line, where):
    """Tokens before the first quote, and the JSON text after them (or None)."""
    q = line.find('"')
    head = line if q < 0 else line[:q]
    text = None
    if q >= 0:
        try:
            text, end = _decoder.raw_decode(line, q)
        except json.JSONDecodeError as e:
            raise SourceError(f"{where}: bad text: {e.msg}")
        rest = line[end:].strip()
        if rest and not rest.startswith("#"):
            raise SourceError(f"{where}: unexpected {rest!r} after the text")
    else:
        c = head.find("#")
        if c >= 0:
            head = head[:c]
    return head.split(), text


def parse_int(token, where, lo=-32768, hi=65535):
    try:
        v = _ids[token] if token in _ids else int(token, 0)
    except ValueError:
        raise SourceError(f"{where}: {token!r} is not a number nor a name of the id table")
    if not lo <= v <= hi:
        raise SourceError(f"{where}: {v} outside {lo}..{hi}")
    return v


def parse_options(tokens, where, allowed):
    out = {}
    for t in tokens:
        k, sep, v = t.partition("=")
        if not sep or k not in allowed:
            raise SourceError(f"{where}: unknown option {t!r}")
        out[k] = v
    return out


SECTION_OPTIONS = {
    "MSGTABLE": {"next", "style"},
    "CMDDESCR": {"large", "small", "outlook", "short", "long"},
    "TOOLBARDESCR": {"set"},
}


class Section:
    def __init__(self, kind, rid, options, where):
        self.kind, self.id, self.options, self.where = kind, rid, options, where
        self.lines = []


def read_sources(paths):
    sections = []
    for path in paths:
        current = None
        with open(path, encoding="utf-8") as f:
            for lineno, raw in enumerate(f, 1):
                where = f"{path}:{lineno}"
                line = raw.strip()
                if not line or line.startswith("#"):
                    continue
                m = re.fullmatch(r"\[(STR#|POPUP|TABCTRL|MSGTABLE|CMDDESCR|CONTEXTMENU|TOOLBARDESCR|STRINGS|FHD|FET|FFL|FFD|RCDATA|SQLSTR)\s+(\S+)((?:\s+\S+)*)\]", line)
                if m:
                    rid = parse_int(m.group(2), where, 1, 65535)
                    allowed = SECTION_OPTIONS.get(m.group(1), set())
                    current = Section(m.group(1), rid, parse_options(m.group(3).split(), where, allowed), where)
                    sections.append(current)
                    continue
                if line.startswith("["):
                    raise SourceError(f"{where}: unknown section {line!r}")
                if current is None:
                    raise SourceError(f"{where}: line outside a section")
                current.lines.append((where, line))
    return sections


def read_ids(path):
    return {name: number for _, name, number, _ in read_id_table(path)} if path else {}


def read_errcodes(path):
    texts = {}
    if not path:
        return texts
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            code, _name, text = line.split("\t")
            if text != "-":
                texts[int(code)] = json.loads(text)
    return texts


def pack_strlist(sec):
    out = b""
    for where, line in sec.lines:
        tokens, text = split_line(line, where)
        if tokens or text is None:
            raise SourceError(f"{where}: a STR# line is one text")
        out += cp1252(text, where) + b"\0"
    return out


def pack_popup(sec):
    out = b""
    for where, line in sec.lines:
        tokens, text = split_line(line, where)
        if len(tokens) != 2 or text is None:
            raise SourceError(f"{where}: a POPUP line is code, image and text")
        code = parse_int(tokens[0], where, -32768, 32767)
        image = parse_int(tokens[1], where, 0, 65535)
        out += struct.pack("<hH", code, image) + cp1252(text, where) + b"\0"
    return out + struct.pack("<hH", 0, 0) + b"\0"


def pack_tabctrl(sec):
    out = b""
    for where, line in sec.lines:
        tokens, text = split_line(line, where)
        if len(tokens) != 1 or text is None:
            raise SourceError(f"{where}: a TABCTRL line is a page id and a text")
        page = parse_int(tokens[0], where, 1, 65535)
        out += struct.pack("<H", page) + cp1252(text, where) + b"\0"
    return out


def pack_cmddescr(sec):
    head = [parse_int(sec.options.get(k, "0"), sec.where, 0, 32767) for k in ("large", "small", "outlook", "short", "long")]
    out = struct.pack("<5h", *head)
    for where, line in sec.lines:
        tokens, text = split_line(line, where)
        if len(tokens) != 5 or text is not None:
            raise SourceError(f"{where}: a CMDDESCR line is command, three image indexes and flags")
        command = parse_int(tokens[0], where, 1, 65535)
        images = [parse_int(t, where, -1, 32767) for t in tokens[1:4]]
        flags = parse_int(tokens[4], where, 0, 0xFFFFFFFF)
        out += struct.pack("<H3hI", command, *images, flags)
    return out + bytes(12)


def pack_contextmenu(sec):
    out = b""
    for where, line in sec.lines:
        tokens, text = split_line(line, where)
        if tokens == ["separator"] and text is None:
            out += struct.pack("<H", 0xFFFF) + b"\0"
            continue
        if len(tokens) != 1 or not text:
            raise SourceError(f"{where}: a CONTEXTMENU line is a command and its text, or separator")
        out += struct.pack("<H", parse_int(tokens[0], where, 1, 65534)) + cp1252(text, where) + b"\0"
    return out + struct.pack("<H", 0) + b"\0"


def pack_toolbardescr(sec):
    out = struct.pack("<h", parse_int(sec.options.get("set", "1"), sec.where, -32768, 32767))
    for where, line in sec.lines:
        tokens, text = split_line(line, where)
        if len(tokens) != 3 or text is not None:
            raise SourceError(f"{where}: a TOOLBARDESCR line is command, button style and shown flag")
        out += struct.pack("<3H", *(parse_int(t, where, 0, 65535) for t in tokens))
    return out


def split_fields(line, where):
    """Bare tokens and JSON texts in any order, up to a "#" outside a text."""
    fields, i = [], 0
    while i < len(line):
        if line[i].isspace():
            i += 1
        elif line[i] == '"':
            try:
                text, i = _decoder.raw_decode(line, i)
            except json.JSONDecodeError as e:
                raise SourceError(f"{where}: bad text: {e.msg}")
            fields.append(text)
        elif line[i] == "#":
            break
        else:
            j = i
            while j < len(line) and not line[j].isspace() and line[j] != '"':
                j += 1
            fields.append(line[i:j])
            i = j
    return fields


def fixed_text(text, size, where):
    data = cp1252(text, where)
    if len(data) >= size:
        raise SourceError(f"{where}: {text!r} is longer than {size - 1} characters")
    return data.ljust(size, b"\0")


# Dictionary records: the kinds of their fields ("h" signed 16 bits, "H"
# unsigned, "I" 32 bits, a number the width of a text) in line order, and
# the order in which the record stores them.
DICT_LINES = {
    "FHD": ("hHh", (64, 36, 64), "<h64s36s64sHh", (0, 3, 4, 5, 1, 2)),
    "FFL": ("hHh", (36,), "<36shHh", (3, 0, 1, 2)),
    "FFD": ("HhIh", (36,), "<H36shIh", (0, 4, 1, 2, 3)),
}
NUMBER_RANGES = {"h": (-32768, 32767), "H": (0, 65535), "I": (0, 0xFFFFFFFF)}


def pack_dict(sec):
    numbers, texts, fmt, order = DICT_LINES[sec.kind]
    out = b""
    for where, line in sec.lines:
        fields = split_fields(line, where)
        if len(fields) != len(numbers) + len(texts):
            raise SourceError(f"{where}: a {sec.kind} line is {len(numbers)} numbers and {len(texts)} texts")
        values = [parse_int(f, where, *NUMBER_RANGES[k]) for f, k in zip(fields, numbers)]
        values += [fixed_text(f, size, where) for f, size in zip(fields[len(numbers):], texts)]
        out += struct.pack(fmt, *(values[i] for i in order))
    if sec.kind == "FFL":
        out += bytes(struct.calcsize(fmt))
    return out


def pack_fet(sec):
    out = b""
    for where, line in sec.lines:
        fields = split_fields(line, where)
        if fields[:1] == ["separator"] and len(fields) == 2:
            out += struct.pack("<hhHH7s36s36sh", 1, 0, 0, 0, b"", b"", b"", parse_int(fields[1], where, 0, 3))
            continue
        if fields[:1] != ["criterion"] or len(fields) != 8:
            raise SourceError(f"{where}: a FET line is criterion set file field connector and three texts, "
                              "or separator connector")
        kind_set = parse_int(fields[1], where, -32768, 32767)
        ids = [parse_int(f, where, 0, 65535) for f in fields[2:4]]
        connector = parse_int(fields[4], where, 0, 3)
        texts = [fixed_text(f, size, where) for f, size in zip(fields[5:], (7, 36, 36))]
        out += struct.pack("<hhHH7s36s36sh", 0, kind_set, *ids, *texts, connector)
    return out


def pack_rcdata(sec):
    out = b""
    for where, line in sec.lines:
        for f, quoted in split_quoted(line, where):
            out += cp1252(f, where) + b"\0" if quoted else struct.pack("<H", parse_int(f, where) & 0xFFFF)
    return out


def pack_sqlstr(sec):
    texts = []
    for where, line in sec.lines:
        tokens, text = split_line(line, where)
        if tokens or text is None:
            raise SourceError(f"{where}: a SQLSTR line is one text")
        texts.append(cp1252(text, where))
    return b"\n".join(texts) + b"\0"


def split_quoted(line, where):
    """split_fields, each field told whether it was a text."""
    out, i = [], 0
    for f in split_fields(line, where):
        while line[i].isspace():
            i += 1
        quoted = line[i] == '"'
        i = _decoder.raw_decode(line, i)[1] if quoted else i + len(f)
        out.append((f, quoted))
    return out


def pack_msgtable(sec, errtexts, strings):
    opts = sec.options
    nxt = parse_int(opts.get("next", "0"), sec.where, 0, 65535)
    default_style = parse_int(opts.get("style", "0x30"), sec.where, 0, 0xFFFFFFFF)
    out = struct.pack("<H", nxt)
    for where, line in sec.lines:
        tokens, text = split_line(line, where)
        if not tokens:
            raise SourceError(f"{where}: an entry starts with its codes")
        first_s, dots, last_s = tokens[0].partition("..")
        first = parse_int(first_s, where, -32768, 32767)
        last = parse_int(last_s, where, -32768, 32767) if dots else first
        if first == 0 or last == 0 or first > last:
            raise SourceError(f"{where}: bad range {tokens[0]} (0 ends a table)")
        o = parse_options(tokens[1:], where, {"text", "style"})
        text_id = parse_int(o.get("text", str(first)), where, -32768, 32767)
        if text_id == 0:
            raise SourceError(f"{where}: text id 0 is no text")
        style = parse_int(o["style"], where, 0, 0xFFFFFFFF) if "style" in o else default_style
        sid = text_id & 0xFFFF
        if text is not None:
            if text_id in errtexts:
                raise SourceError(f"{where}: the text of {text_id} is in the error table already")
            if strings.get(sid, text) != text:
                raise SourceError(f"{where}: string {sid} given twice with different texts")
            strings[sid] = text
        elif sid not in strings:
            if text_id not in errtexts:
                raise SourceError(f"{where}: no text for {text_id} here nor in the error table")
            strings[sid] = errtexts[text_id]
        out += struct.pack("<hhhI", first, last, text_id, style)
    return out


def add_strings(sec, strings):
    for where, line in sec.lines:
        tokens, text = split_line(line, where)
        if len(tokens) != 1 or text is None:
            raise SourceError(f"{where}: a string is its id and its text")
        sid = parse_int(tokens[0], where, 0, 65535)
        if sid in strings:
            raise SourceError(f"{where}: string {sid} defined twice")
        cp1252(text, where)
        strings[sid] = text


def rc_literal(text, where):
    body = text.replace("\\", "\\\\").replace('"', '""').replace("\n", "\\n")
    return b'"' + cp1252(body, where) + b'"'


def write_if_changed(path, data):
    try:
        with open(path, "rb") as f:
            if f.read() == data:
                return
    except OSError:
        pass
    with open(path, "wb") as f:
        f.write(data)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--name", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--errcodes")
    ap.add_argument("--ids")
    ap.add_argument("sources", nargs="+")
    args = ap.parse_args()
    if not re.fullmatch(r"[a-z0-9_]+", args.name):
        sys.exit("gen_gxres: the name is lower-case letters, digits and _ (windres file names)")
    try:
        errtexts = read_errcodes(args.errcodes)
        _ids.update(read_ids(args.ids))
        sections = read_sources(args.sources)
        strings = {}
        packed = []
        seen = set()
        for sec in sections:
            if sec.kind == "RCDATA" and ("MSGTABLE", sec.id) in seen or \
                    sec.kind == "MSGTABLE" and ("RCDATA", sec.id) in seen:
                raise SourceError(f"{sec.where}: RCDATA {sec.id} is a message table already")
            if (sec.kind, sec.id) in seen:
                raise SourceError(f"{sec.where}: {sec.kind} {sec.id} defined twice")
            seen.add((sec.kind, sec.id))
            if sec.kind == "STR#":
                data = pack_strlist(sec)
            elif sec.kind == "POPUP":
                data = pack_popup(sec)
            elif sec.kind == "TABCTRL":
                data = pack_tabctrl(sec)
            elif sec.kind == "CMDDESCR":
                data = pack_cmddescr(sec)
            elif sec.kind == "CONTEXTMENU":
                data = pack_contextmenu(sec)
            elif sec.kind == "TOOLBARDESCR":
                data = pack_toolbardescr(sec)
            elif sec.kind in DICT_LINES:
                data = pack_dict(sec)
            elif sec.kind == "FET":
                data = pack_fet(sec)
            elif sec.kind == "RCDATA":
                data = pack_rcdata(sec)
            elif sec.kind == "SQLSTR":
                data = pack_sqlstr(sec)
            elif sec.kind == "STRINGS":
                add_strings(sec, strings)
                continue
            else:
                data = pack_msgtable(sec, errtexts, strings)
            packed.append((sec.kind, sec.id, data))
    except SourceError as e:
        sys.exit(f"gen_gxres: {e}")

    os.makedirs(args.out, exist_ok=True)
    digest = hashlib.sha256()
    lines = []
    for kind, rid, data in packed:
        file = f"{args.name}_{kind.replace('#', '').lower()}_{rid}.bin"
        write_if_changed(os.path.join(args.out, file), data)
        digest.update(file.encode() + data)
        rtype = "RCDATA" if kind in ("MSGTABLE", "RCDATA") else f'"{kind}"'
        lines.append(f"{rid} {rtype} {file}".encode())
    rc = [b"// Generated by tools/gen_gxres.py from " + " ".join(os.path.basename(s) for s in args.sources).encode()
          + b": do not edit.",
          # The packed files are named here only: their digest makes a change
          # of any of them a change of this script.
          b"// contents " + digest.hexdigest().encode(),
          b"#pragma code_page(1252)", b""]
    rc += lines
    if strings:
        rc += [b"", b"STRINGTABLE", b"BEGIN"]
        rc += [b"    " + str(sid).encode() + b", " + rc_literal(strings[sid], f"string {sid}") for sid in sorted(strings)]
        rc += [b"END"]
    write_if_changed(os.path.join(args.out, args.name + ".rc"), b"\n".join(rc) + b"\n")


if __name__ == "__main__":
    main()
