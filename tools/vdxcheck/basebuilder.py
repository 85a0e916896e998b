"""Builds small local base files byte by byte, for the checker's tests.

Written from the file format, apart from the checker: a base is created as
the engine creates one (header, sections, dynamic block, zero data area, one
empty root per index), then blocks, records, vracs and index trees are laid
into it directly. Every integer is big-endian.
"""

import struct

PAGE = 512

# version: header, record description, index description, free-field
# description, dynamic block, record-count entry, page flags, record header.
FORMATS = {
    0x20003: (48, 56, 34, 0, 20, 2, 0, 6),
    0x30000: (52, 56, 34, 0, 20, 4, 0, 6),
    0x30001: (54, 56, 36, 0, 20, 4, 1, 6),
    0x30002: (66, 72, 36, 38, 20, 4, 3, 12),
    0x30003: (66, 72, 36, 38, 20, 4, 3, 12),
    0x30004: (66, 72, 68, 38, 20, 4, 3, 12),
    0x40000: (70, 72, 68, 38, 24, 4, 3, 22),
    0x50000: (70, 72, 68, 38, 24, 4, 3, 22),
    0x60000: (78, 72, 68, 48, 52, 4, 3, 28),
}


def be16(v):
    return struct.pack(">H", v & 0xFFFF)


def be32(v):
    return struct.pack(">I", v & 0xFFFFFFFF)


class BaseBuilder:
    """files: [dict(reclen, idx=[index numbers], zones=[(size, offset)])]
    indexes: [dict(file, flags=0, parts=[(offset, length, type)])]
    cells: ascending cell sizes; auxmax: free-field maximum (0.30002 on)."""

    def __init__(self, files, indexes, cells, version=0x60000, vracs=3, auxmax=0, size=40000):
        self.version = version
        (self.hdr, self.recsz, self.idxsz, self.auxsz, self.dynsz, self.cntsz, self.flags,
         self.rhdr) = FORMATS[version]
        self.files, self.indexes, self.cells = files, indexes, list(cells)
        self.nvracs = vracs if version >= 0x30001 else 7
        self.auxmax = auxmax if version >= 0x30002 else 0
        self.heads = [0] * len(cells)
        self.records = {}  # address -> (file, stored bytes, keys by index)
        self.order = []
        self.vracs = [(0, 0)] * self.nvracs
        self.counts = [0] * len(files)
        self.aux_files = [(0, 0)] * len(files)
        self.aux_descs = []
        self.leaf_of = {}  # (index, record) -> leaf distance
        self.pages = {}    # index -> list of levels, each a list of page distances
        self.layout(size)

    # ---- creation ----

    def layout(self, size):
        nf, ni = len(self.files), len(self.indexes)
        a = {}
        a["rec"] = self.hdr
        a["idx"] = a["rec"] + nf * self.recsz
        a["cell"] = a["idx"] + ni * self.idxsz
        a["ftab"] = a["cell"] + len(self.cells) * 6
        a["vtab"] = a["ftab"] + nf * self.cntsz
        end = a["vtab"] + self.nvracs * 6
        a["auxf"] = a["auxd"] = a["link"] = a["site"] = a["sub"] = 0
        if self.version >= 0x30002:
            a["auxf"] = end
            a["auxd"] = end + (nf * 4 if self.auxmax else 0)
            end = a["auxd"] + self.auxmax * self.auxsz
        if self.version >= 0x40000:
            a["link"] = end
            end += 8448
        if self.version >= 0x60000:
            a["site"] = end
            a["sub"] = end + 8704
            end += 8704 + 2040
        a["dyn"] = end
        a["data"] = end + self.dynsz
        self.adr = a
        self.length = size + PAGE - size % PAGE
        self.data_top = a["data"]
        self.index_used = ni * PAGE
        self.free_page = 0
        self.open_count = 0
        self.log = (0, 0, 0)
        self.b = bytearray(self.length)

    def key_len(self, i):
        return sum(p[1] for p in self.indexes[i]["parts"])

    # ---- blocks ----

    def class_of(self, length):
        for k, c in enumerate(self.cells):
            if c >= length:
                return k
        raise ValueError("no cell for %d bytes" % length)

    def alloc(self, length):
        """A block for length bytes at the data top: (address, cell size)."""
        cell = self.cells[self.class_of(length)]
        a = self.data_top
        self.data_top += cell + 8
        assert self.data_top <= self.length - self.index_used - 3073, "test base too small"
        return a, cell

    def block(self, length, kind, owner, content=b"", alloc_len=None):
        a, cell = self.alloc(length if alloc_len is None else alloc_len)
        self.b[a:a + 6] = be16(cell) + bytes([kind, owner]) + be16(len(content) if content else length)
        self.b[a + 8:a + 8 + len(content)] = content
        return a

    def release(self, a):
        """Puts a block on the free chain of its class (LIFO)."""
        cell = struct.unpack_from(">H", self.b, a)[0]
        k = self.cells.index(cell)
        self.b[a:a + 8] = be16(cell) + bytes([2, 0]) + be32(self.heads[k])
        self.heads[k] = a

    def free_block(self, length):
        a = self.block(length, 1, 0)
        self.release(a)
        return a

    # ---- content ----

    def record(self, file, stored, keys=None, texts=None, aux=None):
        """A record of file: stored bytes, keys {index: key bytes} (default:
        the bytes at the parts' offsets), texts {zone number: text} for
        long text fields, aux: free-field data bytes."""
        f = self.files[file]
        nidx = len(f["idx"])
        a, _cell = self.alloc(self.rhdr - 6 + 4 * nidx + len(stored))
        stored = bytearray(stored)
        for z, text in (texts or {}).items():
            size, off = f["zones"][z]
            n = size + 1 if size < 256 else size + 2
            n += n & 1
            content = (bytes([len(text)]) if n < 256 else be16(len(text))) + text
            t = self.block(len(content), 3, file, content)
            shift = sum((s + 1 if s < 256 else s + 2) + ((s + 1 if s < 256 else s + 2) & 1) - 4
                        for s, o in f["zones"] if s and o < off)
            stored[off - shift:off - shift + 4] = be32(t)
        aux_adr = self.aux_chain(file, aux) if aux else 0
        keys = dict(keys or {})
        for i in f["idx"]:
            if i not in keys:
                keys[i] = b"".join(bytes(stored[o:o + n]) for o, n, _t in self.indexes[i]["parts"])
        self.records[a] = dict(file=file, stored=stored, keys=keys, aux=aux_adr, log=0)
        self.order.append(a)
        self.counts[file] += 1
        return a

    def aux_chain(self, file, data, part=16380):
        parts = [data[i:i + part] for i in range(0, len(data), part)]
        addrs = [self.block(len(p) + 4, 5, file) for p in parts]
        for n, (a, p) in enumerate(zip(addrs, parts)):
            nxt = addrs[n + 1] if n + 1 < len(addrs) else 0
            self.b[a + 4:a + 10] = be16(len(p)) + be32(nxt)
            self.b[a + 10:a + 10 + len(p)] = p
        return addrs[0]

    def vrac(self, n, content):
        a = self.block(len(content), 0, n, content)
        self.vracs[n] = (len(content), a)
        return a

    def aux_fields(self, file, fields):
        """fields: [(length, type, rank, name)] for file, after the earlier files."""
        first = sum(c for _f, c in self.aux_files)
        self.aux_files[file] = (first, len(fields))
        self.aux_descs.extend(fields)

    def log_entry(self, record, op=1, site=-1, next_ext=0):
        """Appends a replication entry for record to the log."""
        first, last, ext = self.log
        content = bytearray(62)
        content[0:4] = be32(record)
        content[8:12] = be32(last)
        content[12:16] = be32(next_ext)
        content[16:18] = be16(op)
        content[24:26] = be16(site)
        a = self.block(62, 7, self.records[record]["file"] if record in self.records else 0, bytes(content))
        if last:
            self.b[last + 12:last + 16] = be32(a)
        self.log = (first or a, a, ext)
        if record in self.records:
            self.records[record]["log"] = a
        return a

    # ---- indexes ----

    def page_distance(self):
        self.index_used += PAGE
        return self.index_used

    def build_indexes(self, per_page=None):
        """Lays every index as a tree of pages holding at most per_page entries
        (default: as many as fit)."""
        for i, ix in enumerate(self.indexes):
            k = self.key_len(i)
            cap = PAGE - (24 if self.flags & 2 else 22 if self.flags & 1 else 18)
            most = (cap - (k + 4)) // (k + 4)
            m = min(per_page or most, most)
            entries = [(self.records[a]["keys"][i], a) for a in self.order
                       if self.records[a]["file"] == ix["file"]]
            entries.sort(key=lambda e: self.sort_key(i, e[0]))
            self.tree(i, entries, m)

    def sort_key(self, i, key):
        """Python sort key of a stored key, for the part types the tests use."""
        out, pos = [], 0
        for _o, n, t in self.indexes[i]["parts"]:
            p = key[pos:pos + n]
            if t in (0, 26, 20):
                v = bytes(p[1:1 + p[0]]) if t == 0 else bytes(p)
                out.append(v)
            elif t == 12:
                out.append(-struct.unpack(">i", p)[0])
            elif t == 2:
                out.append(struct.unpack(">i", p)[0])
            elif t == 8:
                out.append(struct.unpack(">I", p)[0])
            else:
                raise ValueError("part type %d not used in tests" % t)
            pos += n
        return tuple(out)

    def tree(self, i, entries, m):
        root = (len(self.indexes) - i) * PAGE
        # Leaves, then branch levels, until one level fits in the root.
        chunks = [entries[n:n + m] for n in range(0, len(entries), m)] or [[]]
        levels = []
        while True:
            if len(chunks) == 1:
                dists = [root]
            else:
                dists = [self.page_distance() for _ in chunks]
            levels.append((dists, chunks))
            if len(chunks) == 1:
                break
            up = [(chunks[n][0][0], dists[n]) for n in range(len(chunks))]
            chunks = [up[n:n + m] for n in range(0, len(up), m)]
        self.pages[i] = [d for d, _c in levels]
        # Parents, counts, then the pages themselves.
        parent = {root: 0}
        below = {}
        for lv in range(len(levels) - 1, -1, -1):
            dists, chunks = levels[lv]
            for d, c in zip(dists, chunks):
                if lv > 0:
                    for _key, child in c:
                        parent[child] = d
        for lv, (dists, chunks) in enumerate(levels):
            leaf = lv == 0
            for n, (d, c) in enumerate(zip(dists, chunks)):
                below[d] = len(c) if leaf else sum(below[ch] for _k, ch in c)
                nxt = dists[n + 1] if n + 1 < len(dists) else 0
                prv = dists[n - 1] if n else 0
                self.write_page(d, i, 1 if leaf else 0, parent[d], nxt, prv, below[d], c)
                if leaf:
                    for _key, rec in c:
                        self.leaf_of[(i, rec)] = d

    def write_page(self, d, i, kind, parent, nxt, prv, count, entries):
        p = self.length - d
        k = self.key_len(i)
        start = 24 if self.flags & 2 else 22 if self.flags & 1 else 18
        body = b"".join(be32(ptr) + bytes(key) for key, ptr in entries)
        page = bytearray(PAGE)
        page[0] = 0 if self.flags & 2 else i
        page[1], page[2], page[3] = k, kind, self.flags
        page[4:18] = be16(len(body)) + be32(parent) + be32(nxt) + be32(prv)
        if self.flags & 1:
            page[18:22] = be32(count)
        if self.flags & 2:
            page[22:24] = be16(i)
        page[start:start + len(body)] = body
        self.b[p:p + PAGE] = page

    def free_index_page(self):
        d = self.page_distance()
        p = self.length - d
        self.b[p:p + PAGE] = bytes(PAGE)
        self.b[p + 2] = 2
        self.b[p + 10:p + 14] = be32(self.free_page)
        self.free_page = d
        return d

    # ---- the file ----

    def finish(self):
        """Writes the header, sections, records and roots; returns the bytes."""
        b, a, v = self.b, self.adr, self.version
        nf, ni = len(self.files), len(self.indexes)
        hdr = bytearray(self.hdr)
        hdr[0:16] = be32(v) + b"CRTR" + b"TYPE" + be32(self.length)
        hdr[16] = nf
        hdr[17] = ni & 0xFF
        hdr[18] = len(self.cells)
        hdr[20:48] = b"".join(be32(a[x]) for x in ("data", "rec", "idx", "cell", "ftab", "vtab", "dyn"))
        if v >= 0x30000:
            hdr[48:52] = be32(0x10000)
        if v >= 0x30001:
            hdr[52:54] = be16(self.nvracs)
        if v >= 0x30002:
            hdr[54:66] = be16(ni) + be16(self.auxmax) + be32(a["auxd"]) + be32(a["auxf"])
        if v >= 0x40000:
            hdr[66:70] = be32(a["link"])
        if v >= 0x60000:
            hdr[70:78] = be32(a["site"]) + be32(a["sub"])
        b[0:self.hdr] = hdr
        for f, fd in enumerate(self.files):
            o = a["rec"] + f * self.recsz
            zones = list(fd.get("zones", [])) + [(0, 0)] * (9 - len(fd.get("zones", [])))
            b[o:o + 4] = be16(fd["reclen"]) + bytes([len(fd["idx"]), 0])
            b[o + 4:o + 40] = b"".join(be16(s) + be16(off) for s, off in zones)
            ids = list(fd["idx"]) + [0] * (16 - len(fd["idx"]))
            b[o + 40:o + self.recsz] = (b"".join(be16(x) for x in ids) if self.recsz == 72 else bytes(ids))
        for i, ix in enumerate(self.indexes):
            o = a["idx"] + i * self.idxsz
            parts = b"".join(be16(off) + bytes([n, t]) for off, n, t in ix["parts"])
            if self.idxsz == 34:
                b[o:o + 2] = bytes([ix["file"], len(ix["parts"]) - 1])
                b[o + 2:o + 2 + len(parts)] = parts
            else:
                b[o:o + 4] = bytes([ix["file"], len(ix["parts"]) - 1]) + be16(ix.get("flags", 0))
                b[o + 4:o + 4 + len(parts)] = parts
        for k, c in enumerate(self.cells):
            b[a["cell"] + 6 * k:a["cell"] + 6 * k + 6] = be16(c) + be32(self.heads[k])
        for f, c in enumerate(self.counts):
            b[a["ftab"] + self.cntsz * f:a["ftab"] + self.cntsz * (f + 1)] = be16(c) if self.cntsz == 2 else be32(c)
        for n, (ln, adr) in enumerate(self.vracs):
            b[a["vtab"] + 6 * n:a["vtab"] + 6 * n + 6] = be16(ln) + be32(adr)
        if self.auxmax:
            for f, (first, count) in enumerate(self.aux_files):
                b[a["auxf"] + 4 * f:a["auxf"] + 4 * f + 4] = be16(first) + be16(count)
            for j, (ln, typ, rank, name) in enumerate(self.aux_descs):
                o = a["auxd"] + j * self.auxsz
                b[o:o + 6] = be16(ln) + be16(typ) + be16(rank)
                b[o + 6:o + 6 + len(name)] = name
        d = a["dyn"]
        dyn = bytearray(self.dynsz)
        dyn[0:20] = be32(self.data_top) + be32(0) + be32(self.index_used) + be32(self.free_page) + be16(1) + \
            be16(self.open_count)
        if v == 0x60000:
            dyn[24:40] = bytes(range(1, 17))
            dyn[40:52] = be32(self.log[0]) + be32(self.log[1]) + be32(self.log[2])
        b[d:d + self.dynsz] = dyn
        # Record blocks, with their slots.
        for adr, r in self.records.items():
            f = self.files[r["file"]]
            nidx = len(f["idx"])
            length = self.rhdr - 6 + 4 * nidx + len(r["stored"])
            cell = self.cells[self.class_of(length)]
            h = bytearray(self.rhdr)
            h[0:6] = be16(cell) + bytes([1, r["file"]]) + be16(len(r["stored"]))
            if v >= 0x30002:
                h[8:12] = be32(r["aux"])
            if v == 0x60000:
                h[22:24] = be16(1 if r["log"] else 0)
                h[24:28] = be32(r["log"])
            slots = b"".join(be32(self.leaf_of.get((i, adr), 0)) for i in f["idx"])
            blob = bytes(h) + slots + bytes(r["stored"])
            b[adr:adr + len(blob)] = blob
        # Roots of indexes that build_indexes did not lay.
        for i in range(ni):
            if i not in self.pages:
                self.write_page((ni - i) * PAGE, i, 1, 0, 0, 0, 0, [])
        return bytes(b)
