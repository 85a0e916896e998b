"""Tests of the base checker on files built byte by byte from the format."""

import os
import struct
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import vdxcheck  # noqa: E402
from basebuilder import PAGE, BaseBuilder, be16, be32  # noqa: E402

CELLS = [16, 32, 48, 64, 128]


def text_key(s, n=12):
    """A type-0 key part: length byte, characters, zeros."""
    return bytes([len(s)]) + s + bytes(n - 1 - len(s))


def populated(per_page=6):
    """A base of version 0x60000 with two files, four indexes (a text key, a
    descending number then text, a unique number, a number), records with
    long texts and free-field data, free blocks, a vrac, a replication log
    and free index pages."""
    files = [dict(reclen=40, idx=[0, 1, 2]), dict(reclen=60, idx=[3], zones=[(20, 8)])]
    indexes = [dict(file=0, parts=[(0, 12, 0)]),
               dict(file=0, parts=[(12, 4, 12), (0, 12, 0)]),
               dict(file=0, flags=2, parts=[(16, 4, 8)]),
               dict(file=1, parts=[(0, 4, 2)])]
    bb = BaseBuilder(files, indexes, CELLS, auxmax=8, size=200000)
    bb.aux_fields(0, [(10, 5, 2, b"NOTE"), (6, 5, 1, b"CODE")])
    names = [b"ALPHA", b"BRAVO", b"CHARLIE", b"DELTA", b"ECHO", b"FOXTROT", b"GOLF"]
    bb.vrac(1, b"parameters")
    for n in range(300):
        rec = text_key(names[n % 7] + str(n % 11).encode()) + struct.pack(">iI", n % 13 - 6, 1000 + n) + bytes(20)
        a = bb.record(0, rec, aux=bytes([n % 256]) * 16 if n % 10 == 0 else None)
        if n % 50 == 0:
            bb.free_block(20 + n % 40)
        if n % 60 == 1:
            bb.log_entry(a, op=2)
    for n in range(20):
        stored = struct.pack(">i", 500 - n * 7) + bytes(4) + bytes(4) + bytes(30)
        bb.record(1, stored, texts={0: b"long text %d" % n} if n % 3 else None)
    bb.free_block(100)
    bb.build_indexes(per_page=per_page)
    bb.free_index_page()
    bb.free_index_page()
    return bb, bb.finish()


class Sound(unittest.TestCase):
    def test_empty_base_of_every_version(self):
        from basebuilder import FORMATS
        for version in sorted(FORMATS):
            with self.subTest(version=hex(version)):
                bb = BaseBuilder([dict(reclen=20, idx=[0, 1])], [dict(file=0, parts=[(0, 4, 2)]),
                                                                dict(file=0, parts=[(4, 8, 0)])],
                                 CELLS, version=version)
                r = vdxcheck.check_bytes(bb.finish())
                self.assertEqual(r.errors, [])
                self.assertEqual(r.notes, [])

    def test_populated_base(self):
        for per_page in (6, None):  # a three-level tree, then full pages
            with self.subTest(per_page=per_page):
                bb, data = populated(per_page)
                r = vdxcheck.check_bytes(data)
                self.assertEqual(r.errors, [])
                self.assertEqual(r.notes, [])
                self.assertIn("320 records", r.summary)
        self.assertGreaterEqual(len(bb.pages[0]), 2)

    def test_older_page_layouts(self):
        # Flags 0 (no counts, index number in byte 0) and 1 (counts at 18).
        for version in (0x20003, 0x30000, 0x30001, 0x30002):
            with self.subTest(version=hex(version)):
                bb = BaseBuilder([dict(reclen=16, idx=[0])], [dict(file=0, parts=[(0, 4, 2), (4, 8, 0)])],
                                 CELLS, version=version, size=60000)
                for n in range(120):
                    bb.record(0, struct.pack(">i", (n * 37) % 50) + text_key(b"K%d" % n, 8) + bytes(4))
                bb.build_indexes(per_page=7)
                r = vdxcheck.check_bytes(bb.finish())
                self.assertEqual(r.errors, [])


def page_pos(data, d):
    return len(data) - d


def entry_at(bb, data, d, e, i):
    """Offset of entry e of the page at distance d of index i."""
    start = 24 if bb.flags & 2 else 22 if bb.flags & 1 else 18
    return page_pos(data, d) + start + e * (bb.key_len(i) + 4)


class Damaged(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.bb, cls.data = populated()

    def damage(self, mutate):
        data = bytearray(self.data)
        out = mutate(self.bb, data)
        return vdxcheck.check_bytes(out if out is not None else data)

    def expect(self, mutate, *fragments):
        r = self.damage(mutate)
        self.assertFalse(r.ok)
        text = "\n".join(r.lines())
        for f in fragments:
            self.assertIn(f, text)
        return r

    # -- helpers on the sound base --

    def leaf(self, i, n=0):
        return self.bb.pages[i][0][n]

    def first_record(self, file):
        return next(a for a in self.bb.order if self.bb.records[a]["file"] == file)

    def free_blocks(self):
        return [k for k, h in enumerate(self.bb.heads) if h]

    def test_lengths(self):
        self.expect(lambda bb, d: bytes(d) + bytes(100), "but the file holds")
        self.expect(lambda bb, d: bytes(d[:-PAGE]), "truncated")

        def odd_length(bb, d):
            d[12:16] = be32(len(d) + 1)
            return bytes(d) + b"\0"
        self.expect(odd_length, "not a multiple of 512")

    def test_header(self):
        def version(bb, d):
            d[0:4] = be32(0x70000)
        self.expect(version, "not a base format version")

        def vrac_table(bb, d):
            d[40:44] = be32(struct.unpack_from(">I", d, 40)[0] + 6)
        self.expect(vrac_table, "vrac table address")

        def no_index(bb, d):
            d[54:56] = be16(1)
        self.expect(no_index, "index")

    def test_free_chains(self):
        k = self.free_blocks()[0]
        head = self.bb.heads[k]
        cell_entry = self.bb.adr["cell"] + 6 * k

        def into_record(bb, d):
            d[cell_entry + 2:cell_entry + 6] = be32(self.first_record(0))
        self.expect(into_record, "is a record block")

        def loop(bb, d):
            d[head + 4:head + 8] = be32(head)
        self.expect(loop, "reached twice")

        def mid_block(bb, d):
            d[head + 4:head + 8] = be32(head + 8)
        self.expect(mid_block, "not the start of a block")

        def lost(bb, d):
            d[cell_entry + 2:cell_entry + 6] = be32(0)
        r = self.damage(lost)
        self.assertTrue(r.ok, r.lines())
        self.assertIn("on no free chain", "\n".join(r.lines()))

    def test_data_area(self):
        def data_top(bb, d):
            o = bb.adr["dyn"]
            d[o:o + 4] = be32(len(d) - bb.index_used + PAGE)
        self.expect(data_top, "outside the data area")

        def bad_cell(bb, d):
            a = self.first_record(1)
            d[a:a + 2] = be16(7)
        self.expect(bad_cell, "walk of the data area stops")

        def record_count(bb, d):
            o = bb.adr["ftab"]
            d[o:o + 4] = be32(301)
        self.expect(record_count, "record count of file 0")

        def vrac_on_free_block(bb, d):
            o = bb.adr["vtab"] + 6
            d[o + 2:o + 6] = be32(bb.heads[self.free_blocks()[0]])
        self.expect(vrac_on_free_block, "free block, not a vrac block")

    def test_record_contents(self):
        with_text = [a for a in self.bb.order if self.bb.records[a]["file"] == 1][1]
        body = with_text + self.bb.rhdr + 4
        text = struct.unpack_from(">I", self.data, body + 8)[0]
        self.assertTrue(text)

        def long_text(bb, d):
            d[text + 4:text + 6] = be16(30)
        self.expect(long_text, "long text of 30 bytes")

        def text_prefix(bb, d):
            d[text + 8] += 1
        self.expect(text_prefix, "length prefix")

        def empty_text(bb, d):
            d[text + 4:text + 6] = be16(0)
        self.expect(empty_text, "shorter than its own length prefix")

        def stored_length(bb, d):
            d[with_text + 4:with_text + 6] = be16(41)
        self.expect(stored_length, "stored length 41, the records of file 1 are 42 bytes")

        with_aux = next(a for a in self.bb.order if self.bb.records[a]["aux"])
        part = self.bb.records[with_aux]["aux"]

        def aux_loop(bb, d):
            d[part + 6:part + 10] = be32(part)
        self.expect(aux_loop, "chain loops")

        def shared_text(bb, d):
            other = [a for a in bb.order if bb.records[a]["file"] == 1][2]
            d[other + bb.rhdr + 4 + 8:other + bb.rhdr + 4 + 12] = be32(text)
        self.expect(shared_text, "also used by")

    def test_replication_log(self):
        first, last, _ext = self.bb.log
        second = struct.unpack_from(">I", self.data, first + 12)[0]
        self.assertTrue(second)

        def prev(bb, d):
            d[second + 16:second + 20] = be32(0)
        self.expect(prev, "previous entry")

        def loop(bb, d):
            d[last + 12:last + 16] = be32(first)
        self.expect(loop, "loops")

        def last_field(bb, d):
            o = bb.adr["dyn"] + 44
            d[o:o + 4] = be32(first)
        self.expect(last_field, "last log entry")

    def test_index_links(self):
        root = (4 - 0) * PAGE
        rp = page_pos(self.data, root)
        child0 = struct.unpack_from(">I", self.data, rp + 24)[0]
        self.assertNotEqual(child0, 0)
        k = self.bb.key_len(0) + 4

        def to_root(bb, d):
            d[rp + 24 + k:rp + 28 + k] = be32(root)
        self.expect(to_root, "is not a page of the index area")

        def shared_child(bb, d):
            d[rp + 24 + k:rp + 28 + k] = be32(child0)
        self.expect(shared_child, "already in index 0")

        leaf = page_pos(self.data, self.leaf(0, 1))

        def next_link(bb, d):
            d[leaf + 10:leaf + 14] = be32(self.leaf(0, 5))
        self.expect(next_link, "next page")

        def parent(bb, d):
            d[leaf + 6:leaf + 10] = be32(root)
        self.expect(parent, "parent")

        def flags(bb, d):
            d[leaf + 3] = 1
        self.expect(flags, "flags 1, the version gives 3")

        def free_page_loop(bb, d):
            p = page_pos(d, bb.free_page)
            d[p + 10:p + 14] = be32(bb.free_page)
        self.expect(free_page_loop, "the chain loops")

        def free_page_in_tree(bb, d):
            o = bb.adr["dyn"] + 12
            d[o:o + 4] = be32(self.leaf(0, 2))
        self.expect(free_page_in_tree, "free page chain")

        def lost_page(bb, d):
            o = bb.adr["dyn"] + 12
            d[o:o + 4] = be32(0)
        r = self.damage(lost_page)
        self.assertTrue(r.ok, r.lines())
        self.assertIn("not on the free page chain", "\n".join(r.lines()))

    def test_index_contents(self):
        # Index 3 (signed numbers): swap two entries inside a leaf.
        d3 = self.leaf(3)
        e1, e2 = entry_at(self.bb, self.data, d3, 1, 3), entry_at(self.bb, self.data, d3, 2, 3)

        def swap(bb, d):
            d[e1:e1 + 8], d[e2:e2 + 8] = d[e2:e2 + 8], d[e1:e1 + 8]
        self.expect(swap, "keys out of order")

        # Unique index 2: an entry repeats its neighbour's key.
        d2 = self.leaf(2)
        u1, u2 = entry_at(self.bb, self.data, d2, 1, 2), entry_at(self.bb, self.data, d2, 2, 2)

        def duplicate(bb, d):
            d[u2 + 4:u2 + 8] = d[u1 + 4:u1 + 8]
        self.expect(duplicate, "unique index holds equal keys")

        leaf = page_pos(self.data, self.leaf(0, 3))

        def count(bb, d):
            d[leaf + 18:leaf + 22] = be32(struct.unpack_from(">I", d, leaf + 18)[0] + 1)
        self.expect(count, "count 7 for 6 entries")

        def garbage(bb, d):
            d[leaf + PAGE - 1] = 0xEE
        self.expect(garbage, "bytes after the entries are not zero")

        def text_length(bb, d):
            d[entry_at(bb, d, self.leaf(0, 3), 2, 0) + 4] = 12
        self.expect(text_length, "not a built key")

        def first_key(bb, d):
            rp = page_pos(d, 4 * PAGE)
            # The root's second entry leads to a branch whose first key is copied there.
            d[rp + 24 + 16 + 4 + 5] ^= 1
        self.expect(first_key, "first key differs")

        def used(bb, d):
            d[leaf + 4:leaf + 6] = be16(488)
        self.expect(used, "bytes used")

    def test_records_and_entries(self):
        a = self.first_record(0)
        slot = a + self.bb.rhdr

        def wrong_slot(bb, d):
            d[slot:slot + 4] = be32(self.leaf(0, 7))
        self.expect(wrong_slot, "slot of index 0 says page")

        d0 = self.leaf(0)
        e = entry_at(self.bb, self.data, d0, 0, 0)
        target = struct.unpack_from(">I", self.data, e)[0]

        def pointer(bb, d):
            d[e:e + 4] = be32(target + 8)
        r = self.expect(pointer, "which is not a record", "has 0 entries in index 0")
        self.assertGreater(len(r.errors), 1)


class Notes(unittest.TestCase):
    def test_leak_and_open_count_are_notes(self):
        bb = BaseBuilder([dict(reclen=20, idx=[0])], [dict(file=0, parts=[(0, 4, 2)])], CELLS)
        bb.block(20, 3, 0, b"\x05hello")  # a long text no record refers to
        bb.open_count = 1
        r = vdxcheck.check_bytes(bb.finish())
        self.assertTrue(r.ok, r.lines())
        text = "\n".join(r.lines())
        self.assertIn("nothing refers to", text)
        self.assertIn("left open", text)


class KeyOrder(unittest.TestCase):
    def test_part_types(self):
        t = lambda s: bytes([len(s)]) + s + bytes(8 - len(s))  # noqa: E731
        cases = [
            # type, a, b, expected sign
            (0, t(b"AB"), t(b"ABC"), -1),   # prefix first
            (10, t(b"AB"), t(b"ABC"), 1),
            (6, t(b"ZZ"), t(b"AAA"), -1),   # shorter first whatever its bytes
            (16, t(b"ZZ"), t(b"AAA"), 1),
            (7, t(b"AB"), t(b"ABC"), 1),    # longer before its own prefix
            (7, t(b"AB"), t(b"AC"), -1),
            (17, t(b"AB"), t(b"ABC"), -1),
            (0, t(b"\xe9"), t(b"z"), 1),    # unsigned bytes
            (1, be16(0xFFFF), be16(1), -1),  # signed 16-bit
            (22, be16(0xFFFF), be16(1), 1),  # unsigned 16-bit
            (2, be32(0xFFFFFFFF), be32(0), -1),
            (8, be32(0xFFFFFFFF), be32(0), 1),
            (12, be32(5), be32(6), 1),
            (4, struct.pack(">f", -1.5), struct.pack(">f", 0.25), -1),
            (9, be16(59) + be16(0) + be16(1), be16(0) + be16(0) + be16(2), -1),  # third number first
            (20, b"\x01\x02", b"\x01\x03", -1),
            (27, b"\x01\x02", b"\x01\x03", 1),
        ]
        for typ, a, b, sign in cases:
            with self.subTest(type=typ, a=a, b=b):
                parts = [(0, len(a), typ)]
                r = vdxcheck.compare_keys(parts, a, b, 0x60000)
                self.assertEqual((r > 0) - (r < 0), sign)

    def test_reals_and_text_lengths(self):
        a, b = struct.pack(">d", 1.000001), struct.pack(">d", 1.000005)
        self.assertEqual(vdxcheck.compare_keys([(0, 8, 5)], a, b, 0x60000), 0)
        self.assertLess(vdxcheck.compare_keys([(0, 8, 5)], a, b, 0x30002), 0)
        # A length byte of 200 in a short part compares the bytes there are.
        self.assertEqual(vdxcheck.compare_keys([(0, 4, 0)], b"\xc8abc", b"\xc8abc", 0x60000), 0)
        # Parts after the first decide only on equality.
        parts = [(0, 2, 22), (2, 2, 1)]
        self.assertLess(vdxcheck.compare_keys(parts, be16(1) + be16(9), be16(2) + be16(0), 0x60000), 0)


class CommandLine(unittest.TestCase):
    def run_tool(self, *args):
        tool = os.path.join(HERE, "vdxcheck.py")
        return subprocess.run([sys.executable, tool] + list(args), capture_output=True, text=True)

    def test_exit_status(self):
        _bb, sound = populated()
        bad = bytearray(sound)
        bad[0:4] = be32(0x70000)
        leaky = BaseBuilder([dict(reclen=20, idx=[0])], [dict(file=0, parts=[(0, 4, 2)])], CELLS)
        leaky.open_count = 1
        with tempfile.TemporaryDirectory() as tmp:
            paths = {}
            for name, data in (("sound", sound), ("bad", bytes(bad)), ("leaky", leaky.finish())):
                paths[name] = os.path.join(tmp, name + ".vdx")
                with open(paths[name], "wb") as f:
                    f.write(data)
            r = self.run_tool(paths["sound"])
            self.assertEqual(r.returncode, 0, r.stdout)
            self.assertIn("sound: version 0x60000", r.stdout)
            r = self.run_tool(paths["bad"])
            self.assertEqual(r.returncode, 1)
            self.assertIn("header: version 0x70000 is not a base format version", r.stdout)
            self.assertIn("DAMAGED", r.stdout)
            self.assertEqual(self.run_tool(paths["leaky"]).returncode, 0)
            self.assertEqual(self.run_tool("--strict", paths["leaky"]).returncode, 1)
            self.assertEqual(self.run_tool(os.path.join(tmp, "missing.vdx")).returncode, 2)
            self.assertEqual(self.run_tool().returncode, 2)


if __name__ == "__main__":
    unittest.main()
