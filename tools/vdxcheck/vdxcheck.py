#!/usr/bin/env python3
"""Checks a local base file from its format alone.

    python3 vdxcheck.py [--strict] [--quiet] FILE...

Reads the header and description sections, the dynamic block, every block of
the data area and its free chains, the long texts, vracs, free-field data and
replication chains, and every page of the index area, and checks the
invariants the format promises. Prints "where: what" for each fault and a
summary line per file. Exit status: 0 sound, 1 damaged (or, with --strict,
anything noted), 2 a file that cannot be read or a usage error.

Faults are what the format forbids (an address outside its area, a chain that
loops, keys out of order, counts that disagree). Notes (printed as
"where: note: what") are waste or oddities that leave the base usable: a block
or page that nothing refers to, a base left marked open.

From Python (the engine's tests, other tools):

    import vdxcheck
    report = vdxcheck.check_file(path)      # or check_bytes(data)
    report.ok, report.errors, report.notes  # lists of (where, what)
"""

import mmap
import os
import struct
import sys

PAGE = 512
MAX_LINES = 200

# Per format version: header length, record and index description sizes,
# free-field description size (0: none), dynamic block size, record-count
# entry width, flags byte of the base's index pages, record header size.
VERSIONS = {
    0x20003: dict(hdr=48, rec=56, idx=34, aux=0, dyn=20, cnt=2, flags=0, rhdr=6),
    0x30000: dict(hdr=52, rec=56, idx=34, aux=0, dyn=20, cnt=4, flags=0, rhdr=6),
    0x30001: dict(hdr=54, rec=56, idx=36, aux=0, dyn=20, cnt=4, flags=1, rhdr=6),
    0x30002: dict(hdr=66, rec=72, idx=36, aux=38, dyn=20, cnt=4, flags=3, rhdr=12),
    0x30003: dict(hdr=66, rec=72, idx=36, aux=38, dyn=20, cnt=4, flags=3, rhdr=12),
    0x30004: dict(hdr=66, rec=72, idx=68, aux=38, dyn=20, cnt=4, flags=3, rhdr=12),
    0x40000: dict(hdr=70, rec=72, idx=68, aux=38, dyn=24, cnt=4, flags=3, rhdr=22),
    0x50000: dict(hdr=70, rec=72, idx=68, aux=38, dyn=24, cnt=4, flags=3, rhdr=22),
    0x60000: dict(hdr=78, rec=72, idx=68, aux=48, dyn=52, cnt=4, flags=3, rhdr=28),
}

LINK_TABLE = 32 * 264
SITE_TABLE = 32 * 272
SUB_TABLE = 255 * 8

KIND_VRAC, KIND_RECORD, KIND_FREE, KIND_TEXT, KIND_AUX, KIND_FORMULA, KIND_LOG = 0, 1, 2, 3, 5, 6, 7
KIND_NAMES = {0: "vrac", 1: "record", 2: "free", 3: "long text", 5: "free-field data",
              6: "formula text", 7: "replication entry"}
AUX_PART_MAX = 16380
FORMULA_MAX = 1024
LOG_ENTRY = 62

PAGE_BRANCH, PAGE_LEAF, PAGE_FREE = 0, 1, 2
TEXT_PARTS = (0, 6, 7)
# Width of the numbers each ascending key part type compares.
PART_WIDTH = {1: 2, 2: 4, 3: 2, 4: 4, 5: 8, 8: 4, 9: 6, 22: 2, 24: 4}
AUX_TYPES = set(range(1, 10)) | {12, 13, 14, 15, 17, 18, 19, 20, 22}


def u8(b, o):
    return b[o]


def u16(b, o):
    return struct.unpack_from(">H", b, o)[0]


def i16(b, o):
    return struct.unpack_from(">h", b, o)[0]


def u32(b, o):
    return struct.unpack_from(">I", b, o)[0]


def i32(b, o):
    return struct.unpack_from(">i", b, o)[0]


def span_of(size):
    """Bytes a long text field of declared size takes in the application image."""
    n = size + 1 if size < 256 else size + 2
    return n + (n & 1)


class Report:
    def __init__(self, name):
        self.name = name
        self.errors = []
        self.notes = []
        self.summary = ""

    @property
    def ok(self):
        return not self.errors

    def error(self, where, what):
        self.errors.append((where, what))

    def note(self, where, what):
        self.notes.append((where, what))

    def lines(self, limit=MAX_LINES):
        out = ["%s: %s" % e for e in self.errors[:limit]]
        if len(self.errors) > limit:
            out.append("%s: %d more faults" % (self.name, len(self.errors) - limit))
        out += ["%s: note: %s" % n for n in self.notes[:limit]]
        if len(self.notes) > limit:
            out.append("%s: %d more notes" % (self.name, len(self.notes) - limit))
        return out


class _Stop(Exception):
    """A fault after which the rest of the file cannot be read."""


# ---- key comparison, by key part type, on stored (big-endian) keys ----------

def _cmp(a, b):
    return (a > b) - (a < b)


def _text(p):
    n = p[0] if p else 0
    return p[1:1 + n], n


def _cmp_part(typ, pa, pb, fuzzy_reals):
    desc = 10 <= typ <= 19 or typ in (21, 23, 25, 27)
    base = typ - 10 if 10 <= typ <= 19 else (typ - 1 if typ in (21, 23, 25, 27) else typ)
    width = PART_WIDTH.get(base)
    if width and len(pa) < width:
        base = 20  # a part too short for its type: compare its bytes
    if base in TEXT_PARTS:
        ta, la = _text(pa)
        tb, lb = _text(pb)
        if base == 6 and la != lb:
            r = _cmp(la, lb)
        else:
            m = min(len(ta), len(tb))
            r = _cmp(ta[:m], tb[:m])
            if r == 0 and la != lb:
                r = _cmp(la, lb) if base == 0 else _cmp(lb, la)
    elif base == 1:
        r = _cmp(i16(pa, 0), i16(pb, 0))
    elif base in (3, 22):
        r = _cmp(u16(pa, 0), u16(pb, 0))
    elif base == 2:
        r = _cmp(i32(pa, 0), i32(pb, 0))
    elif base in (8, 24):
        r = _cmp(u32(pa, 0), u32(pb, 0))
    elif base == 4:
        r = _cmp(struct.unpack_from(">f", pa)[0], struct.unpack_from(">f", pb)[0])
    elif base == 5:
        x, y = struct.unpack_from(">d", pa)[0], struct.unpack_from(">d", pb)[0]
        r = 0 if fuzzy_reals and abs(x - y) <= 0.00001 else _cmp(x, y)
    elif base == 9:
        r = 0
        for o in (4, 2, 0):
            r = _cmp(i16(pa, o), i16(pb, o))
            if r:
                break
    else:
        r = _cmp(bytes(pa), bytes(pb))
    return -r if desc else r


def compare_keys(parts, a, b, version):
    """CmpIndex on two stored keys: negative, 0 or positive."""
    fuzzy = version not in (0x20003, 0x30000, 0x30001, 0x30002, 0x30003)
    pos = 0
    for _off, ln, typ in parts:
        r = _cmp_part(typ, a[pos:pos + ln], b[pos:pos + ln], fuzzy)
        if r:
            return r
        pos += ln
    return 0


# ---- the checker ------------------------------------------------------------

class Checker:
    def __init__(self, data, report):
        self.b = data
        self.r = report
        self.blocks = {}      # address -> (cell, kind, owner, length)
        self.refs = {}        # address -> who refers to it
        self.records = {}     # address -> dict of header fields
        self.pages_used = {}  # distance -> index number or "free"

    def err(self, where, what):
        self.r.error(where, what)

    def note(self, where, what):
        self.r.note(where, what)

    def need(self, off, n, where):
        if off < 0 or off + n > len(self.b):
            raise _Stop("%s: %d bytes at %d lie beyond the end of the file (%d)" % (where, n, off, len(self.b)))

    # -- header and description sections --

    def header(self):
        b = self.b
        if len(b) < 4:
            raise _Stop("header: the file is shorter than a version number")
        self.version = u32(b, 0)
        v = VERSIONS.get(self.version)
        if v is None:
            raise _Stop("header: version 0x%X is not a base format version" % self.version)
        self.v = v
        if len(b) < v["hdr"]:
            raise _Stop("header: the file is shorter than the %d-byte header of version 0x%X" % (v["hdr"], self.version))
        ver = self.version
        self.base_len = u32(b, 12)
        self.nfiles = u8(b, 16)
        self.ncells = u8(b, 18)
        (self.data_adr, self.rec_adr, self.idx_adr, self.cell_adr, self.ftab_adr,
         self.vtab_adr, self.dyn_adr) = struct.unpack_from(">7I", b, 20)
        self.nvracs = u16(b, 52) if ver >= 0x30001 else 7
        self.nidx = u16(b, 54) if ver >= 0x30002 else u8(b, 17)
        self.auxmax = u16(b, 56) if ver >= 0x30002 else 0
        self.auxd_adr = u32(b, 58) if ver >= 0x30002 else 0
        self.auxf_adr = u32(b, 62) if ver >= 0x30002 else 0
        self.link_adr = u32(b, 66) if ver >= 0x40000 else 0
        self.site_adr = u32(b, 70) if ver >= 0x60000 else 0
        self.sub_adr = u32(b, 74) if ver >= 0x60000 else 0

        if len(b) < self.base_len:
            raise _Stop("header: base length %d, but the file holds only %d bytes (truncated)" % (self.base_len, len(b)))
        if len(b) > self.base_len:
            # Nothing is ever appended to a base: the index area ends at the base length.
            self.err("header", "base length %d, but the file holds %d bytes" % (self.base_len, len(b)))
            self.b = b = b[:self.base_len]
        if self.base_len % PAGE:
            self.err("header", "base length %d is not a multiple of 512" % self.base_len)
        if len(b) % PAGE:
            self.err("file", "length %d is not a multiple of 512" % len(b))
        if self.nfiles == 0 or self.nidx == 0 or self.nidx < self.nfiles:
            raise _Stop("header: %d files and %d indexes (each file needs an index)" % (self.nfiles, self.nidx))
        if ver >= 0x30002 and u8(b, 17) != self.nidx & 0xFF:
            self.note("header", "index count byte %d differs from the index count %d" % (u8(b, 17), self.nidx))

        # Every section address follows from the counts (creation computes them).
        exp = {}
        exp["record descriptions"] = v["hdr"]
        exp["index descriptions"] = v["hdr"] + self.nfiles * v["rec"]
        exp["cells"] = exp["index descriptions"] + self.nidx * v["idx"]
        exp["file table"] = exp["cells"] + self.ncells * 6
        exp["vrac table"] = exp["file table"] + self.nfiles * v["cnt"]
        end = exp["vrac table"] + self.nvracs * 6
        if ver >= 0x30002:
            exp["free-field file table"] = end
            exp["free-field descriptions"] = end + (self.nfiles * 4 if self.auxmax else 0)
            end = exp["free-field descriptions"] + self.auxmax * v["aux"]
        if ver >= 0x40000:
            exp["link table"] = end
            end += LINK_TABLE
        if ver >= 0x60000:
            exp["site table"] = end
            exp["subscription table"] = end + SITE_TABLE
            end += SITE_TABLE + SUB_TABLE
        exp["dynamic block"] = end
        exp["data area"] = end + v["dyn"]
        got = {"record descriptions": self.rec_adr, "index descriptions": self.idx_adr, "cells": self.cell_adr,
               "file table": self.ftab_adr, "vrac table": self.vtab_adr, "dynamic block": self.dyn_adr,
               "data area": self.data_adr, "free-field file table": self.auxf_adr,
               "free-field descriptions": self.auxd_adr, "link table": self.link_adr,
               "site table": self.site_adr, "subscription table": self.sub_adr}
        bad = False
        for name, e in exp.items():
            if got[name] != e:
                self.err("header", "%s address is %d, the counts give %d" % (name, got[name], e))
                bad = True
        if bad:
            raise _Stop("header: section addresses are inconsistent; the sections cannot be located")
        if self.data_adr > len(b):
            raise _Stop("header: the description sections end at %d, past the end of the file" % self.data_adr)

    def descriptions(self):
        b, v = self.b, self.v
        self.files = []
        for f in range(self.nfiles):
            o = self.rec_adr + f * v["rec"]
            zones = [(u16(b, o + 4 + 4 * z), u16(b, o + 6 + 4 * z)) for z in range(9)]
            n = u8(b, o + 2)
            if v["rec"] == 72:
                ids = [u16(b, o + 40 + 2 * k) for k in range(16)]
            else:
                ids = [u8(b, o + 40 + k) for k in range(16)]
            self.files.append(dict(reclen=u16(b, o), nidx=n, zones=zones, idx=ids[:min(n, 16)]))
            where = "file %d" % f
            if n > 16:
                self.err(where, "%d indexes (at most 16)" % n)
            for size, off in zones:
                if size and off + span_of(size) > u16(b, o):
                    self.note(where, "long text field at %d (size %d) runs past the record length %d"
                             % (off, size, u16(b, o)))
        self.indexes = []
        nparts_max = 8 if v["idx"] < 68 else 16
        for i in range(self.nidx):
            o = self.idx_adr + i * v["idx"]
            fileno, nparts = u8(b, o), u8(b, o + 1) + 1
            flags = 0 if v["idx"] == 34 else u16(b, o + 2)
            p0 = o + 2 if v["idx"] == 34 else o + 4
            where = "index %d" % i
            if nparts > nparts_max:
                self.err(where, "%d key parts (at most %d)" % (nparts, nparts_max))
                nparts = nparts_max
            parts = [(u16(b, p0 + 4 * k), u8(b, p0 + 4 * k + 2), u8(b, p0 + 4 * k + 3)) for k in range(nparts)]
            klen = sum(p[1] for p in parts)
            if fileno >= self.nfiles:
                self.err(where, "belongs to file %d of %d" % (fileno, self.nfiles))
            if not 0 < klen <= 128:
                self.err(where, "key length %d (1 to 128)" % klen)
            sortable = True
            for off, ln, typ in parts:
                if typ > 27:
                    self.err(where, "key part type %d is unknown" % typ)
                    sortable = False
                else:
                    base = typ - 10 if 10 <= typ <= 19 else typ
                    w = PART_WIDTH.get(base)
                    if w and ln != w:
                        self.note(where, "key part of type %d is %d bytes long (its numbers take %d)" % (typ, ln, w))
            self.indexes.append(dict(file=fileno, flags=flags, parts=parts, klen=klen, sortable=sortable))
        # Each index belongs to exactly one file, which lists it.
        listed = {}
        for f, fd in enumerate(self.files):
            for rank, i in enumerate(fd["idx"]):
                where = "file %d" % f
                if i >= self.nidx:
                    self.err(where, "index %d of rank %d does not exist" % (i, rank))
                elif i in listed:
                    self.err(where, "index %d is already listed by file %d" % (i, listed[i][0]))
                else:
                    listed[i] = (f, rank)
                    if self.indexes[i]["file"] != f:
                        self.err(where, "lists index %d, which belongs to file %d" % (i, self.indexes[i]["file"]))
        for i in range(self.nidx):
            if i not in listed:
                self.err("index %d" % i, "no file lists it")
        self.rank = listed  # index -> (file, rank within its file)

        self.cells = []
        for k in range(self.ncells):
            o = self.cell_adr + 6 * k
            self.cells.append((u16(b, o), u32(b, o + 2)))
        sizes = [c[0] for c in self.cells]
        if not sizes:
            self.err("cells", "no size class")
        if 0 in sizes:
            self.err("cells", "a size class of 0 bytes")
        if len(set(sizes)) != len(sizes):
            self.err("cells", "a cell size is listed twice: %s" % sizes)
        elif sizes != sorted(sizes):
            self.note("cells", "cell sizes are not in ascending order")
        self.cell_sizes = set(sizes)

        w = v["cnt"]
        self.counts = [(u16 if w == 2 else u32)(b, self.ftab_adr + w * f) for f in range(self.nfiles)]
        self.vracs = [(u16(b, self.vtab_adr + 6 * n), u32(b, self.vtab_adr + 6 * n + 2)) for n in range(self.nvracs)]

    def aux_tables(self):
        b, v = self.b, self.v
        self.aux_len = [0] * self.nfiles
        self.formulas = []
        if not self.auxmax:
            return
        expect_first = 0
        for f in range(self.nfiles):
            first, count = u16(b, self.auxf_adr + 4 * f), u16(b, self.auxf_adr + 4 * f + 2)
            where = "free fields of file %d" % f
            if first != expect_first and count:
                self.err(where, "first description %d, the counts before give %d" % (first, expect_first))
            if first + count > self.auxmax:
                self.err(where, "descriptions %d to %d pass the maximum %d" % (first, first + count - 1, self.auxmax))
                continue
            expect_first += count
            ranks = []
            for j in range(first, first + count):
                o = self.auxd_adr + j * v["aux"]
                ln, typ, rank = u16(b, o), u16(b, o + 2), u16(b, o + 4)
                dw = "free-field description %d" % j
                if typ not in AUX_TYPES:
                    self.err(dw, "type %d is not a free-field type" % typ)
                if ln == 0:
                    self.err(dw, "length 0")
                if 0 not in b[o + 6:o + 38]:
                    self.err(dw, "name is not zero-terminated within 32 bytes")
                ranks.append(rank)
                self.aux_len[f] += ln
                if v["aux"] == 48 and u16(b, o + 38) & 1:
                    self.formulas.append((j, f, u32(b, o + 44)))
            if sorted(ranks) != list(range(1, count + 1)):
                self.err(where, "ranks %s are not 1 to %d" % (ranks, count))
            if self.aux_len[f] > 32766:
                self.err(where, "free-field data length %d (at most 32766)" % self.aux_len[f])

    def other_tables(self):
        b = self.b
        if self.link_adr:
            for n in range(32):
                o = self.link_adr + 264 * n
                if u32(b, o) and 0 not in b[o + 4:o + 264]:
                    self.err("link %d" % n, "path is not zero-terminated")
        used_sites = set()
        if self.site_adr:
            for n in range(32):
                o = self.site_adr + 272 * n
                if any(b[o:o + 16]):
                    used_sites.add(n)
                    if 0 not in b[o + 16:o + 272]:
                        self.err("site %d" % n, "name is not zero-terminated")
        if self.sub_adr:
            for n in range(255):
                o = self.sub_adr + 8 * n
                ref, article = i16(b, o), u16(b, o + 6)
                if article and ref not in used_sites:
                    self.err("subscription %d" % n, "article %d names site %d, which is not in the site table"
                             % (article, ref))

    def dynamic(self):
        b, o = self.b, self.dyn_adr
        self.data_top, self.index_used, self.free_page = u32(b, o), u32(b, o + 8), u32(b, o + 12)
        self.open_count = u16(b, o + 18)
        self.log_first = self.log_last = self.ext_first = 0
        if self.version == 0x60000:
            self.log_first, self.log_last, self.ext_first = u32(b, o + 40), u32(b, o + 44), u32(b, o + 48)
        if self.open_count:
            self.note("dynamic block", "open count %d: the base was left open" % self.open_count)
        if self.index_used % PAGE or self.index_used < self.nidx * PAGE:
            raise _Stop("dynamic block: index space used %d is not a multiple of 512 of at least %d (the roots)"
                        % (self.index_used, self.nidx * PAGE))
        self.index_start = len(self.b) - self.index_used
        if not self.data_adr <= self.data_top <= self.index_start:
            raise _Stop("dynamic block: data top %d lies outside the data area %d..%d"
                        % (self.data_top, self.data_adr, self.index_start))
        if any(b[self.data_top:self.index_start]):
            first = next(a for a in range(self.data_top, self.index_start) if b[a])
            self.note("free space", "non-zero byte at %d, above the data top %d" % (first, self.data_top))

    # -- data area --

    def walk_data(self):
        b = self.b
        a = self.data_adr
        while a < self.data_top:
            if a + 8 > self.data_top:
                self.err("data %d" % a, "a block prefix runs past the data top %d" % self.data_top)
                return
            cell, kind, owner, length = u16(b, a), u8(b, a + 2), u8(b, a + 3), u16(b, a + 4)
            if cell not in self.cell_sizes:
                self.err("data %d" % a, "cell size %d is not a size class; the walk of the data area stops" % cell)
                return
            if a + cell + 8 > self.data_top:
                self.err("data %d" % a, "a block of %d bytes runs past the data top %d" % (cell + 8, self.data_top))
                return
            self.blocks[a] = (cell, kind, owner, length)
            a += cell + 8
        self.check_blocks()

    def block(self, adr, kind, where, owner=None):
        """The block at adr when it is a block of that kind, else a fault and None."""
        blk = self.blocks.get(adr)
        if blk is None:
            self.err(where, "address %d is not the start of a block" % adr)
            return None
        if blk[1] != kind:
            self.err(where, "block %d is a %s block, not a %s block"
                     % (adr, KIND_NAMES.get(blk[1], "kind %d" % blk[1]), KIND_NAMES[kind]))
            return None
        if owner is not None and blk[2] != owner:
            self.err(where, "block %d belongs to %d, not %d" % (adr, blk[2], owner))
        return blk

    def refer(self, adr, who):
        if adr in self.refs:
            self.err(who, "block %d is also used by %s" % (adr, self.refs[adr]))
            return False
        self.refs[adr] = who
        return True

    def check_blocks(self):
        for a, (cell, kind, owner, length) in self.blocks.items():
            where = "block %d" % a
            if kind == KIND_VRAC:
                if owner >= self.nvracs and self.version >= 0x30001:
                    self.err(where, "vrac %d does not exist" % owner)
                if length > cell:
                    self.err(where, "content of %d bytes in a cell of %d" % (length, cell))
            elif kind == KIND_RECORD:
                self.check_record(a, cell, owner, length)
            elif kind == KIND_FREE:
                pass
            elif kind in (KIND_TEXT, KIND_AUX, KIND_FORMULA, KIND_LOG):
                if owner >= self.nfiles and kind != KIND_FORMULA:
                    self.err(where, "%s block of file %d, which does not exist" % (KIND_NAMES[kind], owner))
                room = {KIND_TEXT: cell, KIND_AUX: cell - 4, KIND_FORMULA: min(cell, FORMULA_MAX),
                        KIND_LOG: cell}[kind]
                if length > room:
                    self.err(where, "%s of %d bytes in a cell of %d" % (KIND_NAMES[kind], length, cell))
                if kind == KIND_AUX and length > AUX_PART_MAX:
                    self.err(where, "free-field data part of %d bytes (at most %d)" % (length, AUX_PART_MAX))
                if kind == KIND_LOG and length != LOG_ENTRY:
                    self.err(where, "replication entry of %d bytes, not %d" % (length, LOG_ENTRY))
            else:
                self.err(where, "kind %d is not a block kind" % kind)

    def check_record(self, a, cell, owner, length):
        b, v = self.b, self.v
        where = "record %d" % a
        if owner >= self.nfiles:
            self.err(where, "file %d does not exist" % owner)
            return
        fd = self.files[owner]
        h = v["rhdr"]
        need = h + 4 * fd["nidx"] + length
        # Every record of a file has the one stored length its description gives.
        stored = fd["reclen"] - sum(span_of(s) - 4 for s, _o in fd["zones"] if s)
        if length != stored:
            self.err(where, "stored length %d, the records of file %d are %d bytes" % (length, owner, stored))
        if need > cell + 6:
            self.err(where, "header, slots and record take %d bytes in a cell of %d" % (need, cell))
            return
        rec = dict(file=owner, aux=0, log=0, slots=[u32(b, a + h + 4 * k) for k in range(fd["nidx"])])
        if self.version >= 0x30002:
            rec["aux"] = u32(b, a + 8)
        if self.version == 0x60000:
            rec["log"] = u32(b, a + 24)
        self.records[a] = rec
        # Long text fields: each used zone is a u32 address in the stored record,
        # the zones before it having shrunk to four bytes each.
        body = a + h + 4 * fd["nidx"]
        for z, (size, off) in enumerate(fd["zones"]):
            if not size:
                continue
            shift = sum(span_of(s) - 4 for s, o in fd["zones"] if s and o < off)
            pos = off - shift
            if pos + 4 > length:
                self.err(where, "long text field %d lies beyond the stored length %d" % (z + 1, length))
                continue
            t = u32(b, body + pos)
            if not t:
                continue
            blk = self.block(t, KIND_TEXT, "%s, long text field %d" % (where, z + 1), owner)
            if blk and self.refer(t, "%s, long text field %d" % (where, z + 1)):
                sp = span_of(size)
                if blk[3] > sp:
                    self.err("block %d" % t, "long text of %d bytes for a field of %d" % (blk[3], sp))
                elif not blk[3]:
                    self.err("block %d" % t, "long text of 0 bytes, shorter than its own length prefix")
                else:
                    n = u8(b, t + 8) + 1 if sp < 256 else u16(b, t + 8) + 2
                    if n != blk[3]:
                        self.err("block %d" % t, "text length prefix says %d bytes, the block holds %d" % (n, blk[3]))

    def references(self):
        # Record counts.
        per_file = [0] * self.nfiles
        for rec in self.records.values():
            per_file[rec["file"]] += 1
        for f in range(self.nfiles):
            if per_file[f] != self.counts[f]:
                self.err("record count of file %d" % f, "says %d, the data area holds %d records"
                         % (self.counts[f], per_file[f]))
        # Vracs.
        for n, (ln, adr) in enumerate(self.vracs):
            where = "vrac %d" % n
            if ln == 0:
                if adr:
                    self.err(where, "length 0 but address %d" % adr)
                continue
            owner = n if self.version >= 0x30001 else None
            blk = self.block(adr, KIND_VRAC, where, owner)
            if blk and self.refer(adr, where):
                if ln > blk[0]:
                    self.err(where, "length %d in a cell of %d" % (ln, blk[0]))
                if blk[3] > ln:
                    self.err(where, "block holds %d bytes, the table says %d" % (blk[3], ln))
                elif blk[3] != ln:
                    self.note(where, "block holds %d bytes, the table says %d" % (blk[3], ln))
        # Formula texts.
        for j, f, adr in self.formulas:
            where = "free-field description %d" % j
            if adr and self.block(adr, KIND_FORMULA, where):
                self.refer(adr, where)
            elif not adr:
                self.err(where, "has a formula flag but no formula address")
        # Free-field data chains.
        for a, rec in self.records.items():
            if rec["aux"]:
                self.aux_chain(a, rec)
        self.log_chains()
        # Blocks that nothing refers to.
        for a, (cell, kind, owner, length) in self.blocks.items():
            if kind in (KIND_VRAC, KIND_TEXT, KIND_AUX, KIND_FORMULA, KIND_LOG) and a not in self.refs:
                self.note("block %d" % a, "%s block that nothing refers to" % KIND_NAMES[kind])

    def aux_chain(self, a, rec):
        where = "record %d, free-field data" % a
        total, p, seen = 0, rec["aux"], set()
        limit = self.aux_len[rec["file"]]
        while p:
            if p in seen:
                self.err(where, "chain loops at %d" % p)
                return
            seen.add(p)
            blk = self.block(p, KIND_AUX, where, rec["file"])
            if not blk or not self.refer(p, where):
                return
            total += blk[3]
            p = u32(self.b, p + 6)
        if total > limit:
            self.err(where, "%d bytes, the file's free fields take %d" % (total, limit))

    def log_chains(self):
        b = self.b
        if self.version != 0x60000:
            return
        log, prev, p = [], 0, self.log_first
        seen = set()
        while p:
            where = "replication log, entry %d" % p
            if p in seen:
                self.err(where, "the log loops")
                break
            seen.add(p)
            if not self.block(p, KIND_LOG, where):
                break
            self.refer(p, "the replication log")
            if u32(b, p + 16) != prev:
                self.err(where, "previous entry %d, the log reaches it from %d" % (u32(b, p + 16), prev))
            op, site = u16(b, p + 24), i16(b, p + 32)
            if op not in (1, 2, 3):
                self.err(where, "operation %d" % op)
            if not -1 <= site < 32:
                self.err(where, "site reference %d" % site)
            log.append(p)
            prev, p = p, u32(b, p + 12)
        if prev != self.log_last:
            self.err("dynamic block", "last log entry %d, the log ends at %d" % (self.log_last, prev))
        in_log = set(log)
        p, seen = self.ext_first, set()
        while p:
            where = "external-identifier chain, entry %d" % p
            if p in seen:
                self.err(where, "the chain loops")
                break
            seen.add(p)
            if p not in in_log:
                self.err(where, "is not on the replication log")
                if not self.block(p, KIND_LOG, where):
                    break
            p = u32(b, p + 20)
        for a, rec in self.records.items():
            if rec["log"]:
                where = "record %d" % a
                if rec["log"] not in in_log:
                    self.err(where, "log entry %d is not on the replication log" % rec["log"])
                elif u32(b, rec["log"] + 8) != a:
                    self.err(where, "log entry %d is about record %d" % (rec["log"], u32(b, rec["log"] + 8)))

    def free_chains(self):
        b = self.b
        on_chain = set()
        for k, (size, head) in enumerate(self.cells):
            where = "free chain of cell %d (%d bytes)" % (k, size)
            p = head
            while p:
                if p in on_chain:
                    self.err(where, "block %d is reached twice (the chain loops or joins another)" % p)
                    break
                blk = self.blocks.get(p)
                if blk is None:
                    self.err(where, "address %d is not the start of a block" % p)
                    break
                if blk[1] != KIND_FREE:
                    self.err(where, "block %d is a %s block" % (p, KIND_NAMES.get(blk[1], "kind %d" % blk[1])))
                    break
                if blk[0] != size:
                    self.err(where, "block %d has a cell of %d bytes" % (p, blk[0]))
                on_chain.add(p)
                p = u32(b, p + 4)
        for a, blk in self.blocks.items():
            if blk[1] == KIND_FREE and a not in on_chain:
                self.note("block %d" % a, "free block on no free chain (lost space)")

    # -- index area --

    def page(self, d):
        """(position, header dict) of the page at distance d."""
        b = self.b
        p = len(b) - d
        flags = u8(b, p + 3)
        h = dict(num=u8(b, p), klen=u8(b, p + 1), kind=u8(b, p + 2), flags=flags, used=u16(b, p + 4),
                 parent=u32(b, p + 6), next=u32(b, p + 10), prev=u32(b, p + 14), count=None)
        if flags & 1:
            h["count"] = u32(b, p + 18)
        if flags & 2:
            h["num"] = u16(b, p + 22)
        h["start"] = 24 if flags & 2 else (22 if flags & 1 else 18)
        return p, h

    def valid_distance(self, d):
        return d and d % PAGE == 0 and PAGE <= d <= self.index_used

    def indexes_walk(self):
        self.entries = {}  # (index, record) -> number of leaf entries
        if self.base_len % PAGE:
            self.note("index area", "not checked: page distances need a base length that is a multiple of 512")
            return
        for i in range(self.nidx):
            self.tree(i)
        self.free_pages()
        for d in range(PAGE, self.index_used + 1, PAGE):
            if d not in self.pages_used:
                self.note("page %d" % d, "in no index and not on the free page chain")
        # Every record is in each index of its file, once.
        for a, rec in self.records.items():
            for rank, i in enumerate(self.files[rec["file"]]["idx"]):
                n = self.entries.get((i, a), 0)
                if n != 1:
                    self.err("record %d" % a, "has %d entries in index %d" % (n, i))

    def tree(self, i):
        """Walks index i level by level from its root."""
        b, ix = self.b, self.indexes[i]
        k, root = ix["klen"], (self.nidx - i) * PAGE
        esize = k + 4
        flags = self.v["flags"]
        level, depth, leaf_keys, levels = [(root, 0, None)], 0, [], []
        self.pages_used[root] = i
        while level:
            depth += 1
            pages, kinds = [], set()
            for d, parent, key in level:
                where = "index %d, page %d" % (i, d)
                p, h = self.page(d)
                bad = []
                if h["flags"] != flags:
                    bad.append("flags %d, the version gives %d" % (h["flags"], flags))
                if h["num"] != i:
                    bad.append("index number %d" % h["num"])
                if h["klen"] != k:
                    bad.append("key length %d, the description gives %d" % (h["klen"], k))
                if h["kind"] not in (PAGE_BRANCH, PAGE_LEAF):
                    bad.append("kind %d" % h["kind"])
                if h["parent"] != parent:
                    bad.append("parent %d, reached from %d" % (h["parent"], parent))
                for what in bad:
                    self.err(where, what)
                if h["kind"] not in (PAGE_BRANCH, PAGE_LEAF) or h["klen"] != k or h["flags"] != flags:
                    continue  # its entries cannot be read with this index's layout
                cap, used = PAGE - h["start"], h["used"]
                if used % esize or used > cap - esize:
                    self.err(where, "%d bytes used (entries of %d bytes, room %d)" % (used, esize, cap))
                    continue
                if used == 0 and d != root:
                    self.err(where, "an empty page that is not the root")
                if used == 0 and h["kind"] != PAGE_LEAF:
                    self.err(where, "an empty branch page")
                if any(b[p + h["start"] + used:p + PAGE]):
                    self.err(where, "bytes after the entries are not zero")
                e0 = p + h["start"]
                ents = [(u32(b, e0 + e * esize), bytes(b[e0 + e * esize + 4:e0 + (e + 1) * esize]))
                        for e in range(used // esize)]
                if key is not None and ents and ents[0][1] != key:
                    self.err(where, "first key differs from its entry in page %d" % parent)
                kinds.add(h["kind"])
                pages.append((d, h, ents, []))
            if len(kinds) > 1:
                self.err("index %d, level %d" % (i, depth), "holds both branch and leaf pages")
                return
            self.level_chain(i, depth, pages)
            self.key_order(i, depth, [key for _d, _h, ents, _c in pages for _p, key in ents])
            nxt = []
            for d, h, ents, children in pages:
                where = "index %d, page %d" % (i, d)
                if h["kind"] == PAGE_LEAF:
                    for ptr, key in ents:
                        self.leaf_entry(i, d, ptr, key)
                        leaf_keys.append(key)
                    continue
                for ptr, key in ents:
                    if not self.valid_distance(ptr) or ptr <= self.nidx * PAGE:
                        self.err(where, "child %d is not a page of the index area" % ptr)
                    elif ptr in self.pages_used:
                        self.err(where, "child %d is already in index %s (a loop or a shared page)"
                                 % (ptr, self.pages_used[ptr]))
                    else:
                        self.pages_used[ptr] = i
                        children.append(ptr)
                        nxt.append((ptr, d, key))
            levels.append(pages)
            level = nxt
        # Counts, bottom-up: a leaf counts its entries, a branch its children's.
        below = {}
        for pages in reversed(levels):
            for d, h, ents, children in pages:
                n = len(ents) if h["kind"] == PAGE_LEAF else sum(below.get(c, 0) for c in children)
                below[d] = n
                if h["count"] is not None and h["count"] != n:
                    self.err("index %d, page %d" % (i, d), "count %d for %d entries below" % (h["count"], n))
        if ix["flags"] & 2 and ix["sortable"]:
            for e in range(1, len(leaf_keys)):
                if compare_keys(ix["parts"], leaf_keys[e - 1], leaf_keys[e], self.version) == 0:
                    self.err("index %d" % i, "unique index holds equal keys (entry %d of the leaves)" % e)
                    break

    def level_chain(self, i, depth, pages):
        """The pages of a level, in tree order, are chained through next and previous."""
        for n, (d, h, _e, _c) in enumerate(pages):
            want_prev = pages[n - 1][0] if n else 0
            want_next = pages[n + 1][0] if n + 1 < len(pages) else 0
            where = "index %d, page %d" % (i, d)
            if h["prev"] != want_prev:
                self.err(where, "previous page %d, level %d order gives %d" % (h["prev"], depth, want_prev))
            if h["next"] != want_next:
                self.err(where, "next page %d, level %d order gives %d" % (h["next"], depth, want_next))

    def key_order(self, i, depth, keys):
        ix = self.indexes[i]
        if not ix["sortable"]:
            return
        for e in range(1, len(keys)):
            if compare_keys(ix["parts"], keys[e - 1], keys[e], self.version) > 0:
                self.err("index %d, level %d" % (i, depth), "keys out of order at entry %d of the level" % e)
                return

    def leaf_entry(self, i, d, ptr, key):
        where = "index %d, page %d" % (i, d)
        ix = self.indexes[i]
        pos = 0
        for _off, ln, typ in ix["parts"]:
            base = typ - 10 if 10 <= typ <= 19 else typ
            if base in TEXT_PARTS and ln:
                n = key[pos]
                if n > ln - 1 or any(key[pos + 1 + n:pos + ln]):
                    self.err(where, "key of record %d: text part at %d is not a built key (length %d in %d bytes)"
                             % (ptr, pos, n, ln))
                    break
            pos += ln
        rec = self.records.get(ptr)
        if rec is None:
            self.err(where, "entry points to %d, which is not a record" % ptr)
            return
        self.entries[(i, ptr)] = self.entries.get((i, ptr), 0) + 1
        if rec["file"] != ix["file"]:
            self.err(where, "entry points to record %d of file %d" % (ptr, rec["file"]))
            return
        rank = self.rank.get(i, (None, len(rec["slots"])))[1]
        if rank < len(rec["slots"]) and rec["slots"][rank] != d:
            self.err("record %d" % ptr, "slot of index %d says page %d, its entry is in page %d"
                     % (i, rec["slots"][rank], d))

    def free_pages(self):
        b = self.b
        d, seen = self.free_page, set()
        while d:
            where = "free page chain, page %d" % d
            if not self.valid_distance(d) or d <= self.nidx * PAGE:
                self.err(where, "not a page of the index area outside the roots")
                return
            if d in seen:
                self.err(where, "the chain loops")
                return
            if d in self.pages_used and self.pages_used[d] != "free":
                self.err(where, "the page is in index %s" % self.pages_used[d])
                return
            seen.add(d)
            self.pages_used[d] = "free"
            p, h = self.page(d)
            if h["kind"] != PAGE_FREE:
                self.err(where, "kind %d, not a free page" % h["kind"])
                return
            if any(b[p:p + 2]) or any(b[p + 3:p + 10]) or any(b[p + 14:p + PAGE]):
                self.note(where, "a free page that is not zero beyond its kind and next")
            d = h["next"]

    # -- everything --

    def run(self):
        self.header()
        self.descriptions()
        self.aux_tables()
        self.other_tables()
        self.dynamic()
        self.walk_data()
        self.free_chains()
        self.references()
        self.indexes_walk()
        nrec = len(self.records)
        nfree = sum(1 for blk in self.blocks.values() if blk[1] == KIND_FREE)
        self.r.summary = ("version 0x%X, %d files, %d indexes, %d bytes: %d blocks (%d records, %d free), "
                          "%d index pages, %d bytes free"
                          % (self.version, self.nfiles, self.nidx, len(self.b), len(self.blocks), nrec, nfree,
                             self.index_used // PAGE, self.index_start - self.data_top))


def check_bytes(data, name="base"):
    """Checks a base file held in memory (any bytes-like object); returns its Report."""
    report = Report(name)
    try:
        Checker(data, report).run()
    except _Stop as stop:
        where, _, what = str(stop).partition(": ")
        report.error(where, what)
    except struct.error as e:  # a defensive net: a read past the end not caught above
        report.error("file", "truncated structure (%s)" % e)
    return report


def check_file(path):
    """Checks the base file at path; returns its Report. OSError when it cannot be read."""
    with open(path, "rb") as f:
        size = os.fstat(f.fileno()).st_size
        if size == 0:
            return check_bytes(b"", path)
        # Mapped, not read: bases can be large, the checker reads them piecewise.
        with mmap.mmap(f.fileno(), 0, access=mmap.ACCESS_READ) as data:
            return check_bytes(data, path)


def main(argv=None):
    args = list(sys.argv[1:] if argv is None else argv)
    strict = "--strict" in args
    quiet = "--quiet" in args
    files = [a for a in args if a not in ("--strict", "--quiet")]
    if not files or any(a.startswith("-") for a in files):
        print(__doc__.strip().splitlines()[2].strip(), file=sys.stderr)
        return 2
    status = 0
    for path in files:
        try:
            report = check_file(path)
        except OSError as e:
            print("%s: cannot read: %s" % (path, e.strerror or e), file=sys.stderr)
            status = max(status, 2)
            continue
        for line in report.lines():
            print(line)
        sound = report.ok and not (strict and report.notes)
        if sound:
            if not quiet:
                print("%s: sound: %s" % (path, report.summary))
        else:
            print("%s: DAMAGED: %d faults, %d notes" % (path, len(report.errors), len(report.notes)))
            status = max(status, 1)
    return status


if __name__ == "__main__":
    sys.exit(main())
