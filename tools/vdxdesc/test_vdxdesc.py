"""Round trip of the description-set compiler: every test set compiled, its
five resources read back independently and compared with the schema."""
import os
import struct
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import vdxdesc  # noqa: E402

SETS = os.environ.get("VDX_TEST_SETS") or os.path.join(
    os.path.dirname(os.path.abspath(__file__)), "..", "..", "engine", "core", "tests", "sets")


def read_set(res, version):
    """An independent reader of the five resources."""
    hdr_len, rec_fmt, ind_fmt, _ = vdxdesc.VERSIONS[version]
    v = res["VDXB"]
    files, old_idx, ncells = v[16], v[17], v[18]
    nidx = struct.unpack_from("<H", v, 54)[0] if version >= 0x30002 else old_idx
    rs = 56 if rec_fmt == 31 else 72
    isz = {30: 34, 33: 36, 34: 68}[ind_fmt]
    recs = []
    for f in range(files):
        at = hdr_len + f * rs
        reclen, nind = struct.unpack_from("<HB", v, at)
        nums = list(v[at + 40:at + 56]) if rec_fmt == 31 else list(struct.unpack_from("<16H", v, at + 40))
        zones = [z for z in zip(*[iter(struct.unpack_from("<18H", v, at + 4))] * 2) if z[0]]
        recs.append((reclen, nums[:nind], zones))
    idx = []
    base = hdr_len + files * rs
    for i in range(nidx):
        at = base + i * isz
        fno, np1 = v[at], v[at + 1]
        flags, pat = (0, at + 2) if ind_fmt == 30 else (struct.unpack_from("<H", v, at + 2)[0], at + 4)
        parts = [struct.unpack_from("<HBB", v, pat + 4 * k) for k in range(np1 + 1)]
        idx.append((fno, flags, parts))
    cells = [struct.unpack_from("<H", v, base + nidx * isz + 6 * c)[0] for c in range(ncells)]
    assert len(v) == base + nidx * isz + 6 * ncells

    c = res["CTDS"]
    if version <= 0x30002:
        ofs = list(struct.unpack_from("<5h", c, 0)) + [len(c)]
    elif version == 0x30003:
        ofs = list(struct.unpack_from("<6h", c, 0))
    elif version <= 0x40000:
        ofs = list(struct.unpack_from("<6I", c, 0))
    else:
        assert struct.unpack_from("<I", c, 0)[0] in (0x10000, 0x10001)
        ofs = list(struct.unpack_from("<6I", c, 4))
    set_id, code, name, nfiles, nvracs = struct.unpack_from("<h4shhh", c, ofs[0])
    fields = [struct.unpack_from("<hHHHhH", c, ofs[1] + 12 * k) for k in range((ofs[2] - ofs[1]) // 12)]
    ftypes = struct.unpack_from(f"<{nfiles}H", c, ofs[2])
    vtypes = struct.unpack_from(f"<{nvracs}H", c, ofs[3])
    types = [struct.unpack_from("<hHHH", c, ofs[4] + 8 * k) for k in range((ofs[5] - ofs[4]) // 8)]
    inames = [struct.unpack_from("<h", c, ofs[5] + 2 * k)[0] for k in range((len(c) - ofs[5]) // 2)]

    blob = res["CSTR"]
    strings = blob.split(b"\0")[:-1]
    if version in (0x20003, 0x30000):
        by_ofs, at = {}, 0
        for s in strings:
            by_ofs[at] = s
            at += len(s) + 1
        string = lambda n: "" if n == -1 else by_ofs[n].decode("cp850")  # noqa: E731
    else:
        string = lambda n: "" if n == -1 else strings[n].decode("cp850")  # noqa: E731

    t = res["CTID"]
    if version <= 0x40000:
        first, count = 2, struct.unpack_from("<H", t, 0)[0]
    elif struct.unpack_from("<I", t, 0)[0] == 0x10001:
        first, count = 6, struct.unpack_from("<H", t, 4)[0]
    else:
        first, count = 4, 0
    ctid = [struct.unpack_from("<HHH", t, first + 6 * k) for k in range(count)]
    e = res["CEXT"]
    cext = struct.unpack_from(f"<{(len(e) - 4) // 4}I", e, 4)
    return dict(recs=recs, idx=idx, cells=cells, set_id=set_id, code=code.decode("cp850"),
                name=string(name), fields=fields, ftypes=ftypes, vtypes=vtypes, types=types,
                inames=[string(n) for n in inames], string=string, ctid=ctid, cext=cext)


def compile_text(text):
    s = vdxdesc.parse(text)
    return s, vdxdesc.build(s)


class RoundTrip(unittest.TestCase):
    def test_every_set(self):
        names = sorted(f for f in os.listdir(SETS) if f.endswith(".vdx"))
        self.assertGreaterEqual(len(names), 4)
        versions = set()
        for name in names:
            with self.subTest(name):
                with open(os.path.join(SETS, name), encoding="utf-8") as fh:
                    s, res = compile_text(fh.read())
                versions.add(s.version)
                r = read_set(res, s.version)
                self.check(s, r)
        self.assertTrue({0x20003, 0x30001, 0x40000, 0x60000} <= versions)

    def check(self, s, r):
        self.assertEqual(r["set_id"], s.set_id)
        self.assertEqual(r["code"], s.code)
        self.assertEqual(r["name"], s.base_name)
        self.assertEqual(r["cells"], s.cells)
        self.assertEqual(len(r["recs"]), len(s.files))
        self.assertEqual(len(r["types"]), len(s.blocks))
        ids = {(k, p): i for k, p, i in r["ctid"]}
        for b in s.blocks:
            name_ref, size, nfields, first = r["types"][b.type_number]
            self.assertEqual(size, b.size)
            self.assertEqual(nfields, len(b.fields))
            if b.kind == "struct":
                self.assertEqual(name_ref, -1)
            else:
                expect = b.str if b.str is not None else f"{b.label};{b.name}"
                self.assertEqual(r["string"](name_ref), expect)
                table = r["ftypes"] if b.kind == "file" else r["vtypes"]
                self.assertEqual(table[b.number], b.type_number)
                kind = 2 if b.kind == "file" else 3
                self.assertEqual(ids.get((kind, b.number)), b.id)
            for k, f in enumerate(b.fields):
                fref, off, width, count, ftype, flag = r["fields"][first + k]
                self.assertEqual((off, width, count), (f.offset, f.width, f.count))
                self.assertEqual(ftype, -f.struct.type_number if f.struct else f.ftype)
                self.assertEqual(r["cext"][first + k], f.ext)
                label = r["string"](fref)
                self.assertTrue(label == f.str or label.endswith(";" + f.name), label)
                if b.kind != "struct":
                    self.assertEqual(ids.get((6, first + k)), f.id)
                else:
                    self.assertNotIn((6, first + k), ids)
                    self.assertEqual(flag, 0)
        for b in s.files:
            reclen, nums, zones = r["recs"][b.number]
            self.assertEqual(reclen, b.reclen)
            self.assertEqual(nums, [i.number for i in b.indexes])
            self.assertEqual([(ln, off) for off, ln in b.zone_list], zones)
        self.assertEqual(len(r["idx"]), len(s.indexes))
        for i in s.indexes:
            fno, flags, parts = r["idx"][i.number]
            self.assertEqual((fno, flags), (i.file.number, i.flags))
            self.assertEqual([tuple(p) for p in parts], i.keyparts)
            self.assertEqual(ids.get((4, i.number)), i.id)
            if r["inames"]:
                self.assertEqual(r["inames"][i.number], i.str or f"{i.name};{i.name}")

    def test_every_version_of_one_schema(self):
        body = """
file F_A "Fichier A" id=0x100
  field A_Code "Code" code 18 id=0x101
  field A_No "No" long id=0x102
  index IA_CODE id=0x180 : A_Code
end
file F_B "Fichier B" id=0x200
  field B_Code "Code" string 18
  index IB_CODE : B_Code
end
"""
        vracs = "".join(f'vrac P_{n} "P{n}"\n  field V{n} "V" short\nend\n' for n in range(7))
        for v in vdxdesc.VERSIONS:
            with self.subTest(hex(v)):
                s, res = compile_text(f"set 100 ABCD \"Base\"\nversion {v:#x}\ncells 8 16\n" + body + vracs)
                hdr, rf, inf, _ = vdxdesc.VERSIONS[v]
                self.assertEqual(len(res["VDXB"]), hdr + 2 * (56 if rf == 31 else 72)
                                 + 2 * {30: 34, 33: 36, 34: 68}[inf] + 12)
                self.check(s, read_set(res, v))


class Errors(unittest.TestCase):
    HEAD = 'set 1 ABCD "B"\nversion 0x60000\n'

    def refuse(self, text, what):
        with self.assertRaises(vdxdesc.SchemaError) as cm:
            compile_text(self.HEAD + text)
        self.assertIn(what, str(cm.exception))

    def test_refused_schemas(self):
        f = 'file F_A "A"\n  field A_X "X" string 20\n  field A_N "N" long\n'
        self.refuse(f + "  index I : A_Y\nend\n", "no field A_Y")
        self.refuse(f + "  index I : A_X(200)\nend\n", "outside the record")
        self.refuse(f + "  index I : @0:2:2\nend\n", "4 bytes wide")
        self.refuse(f + "end\n", "as many indexes as files")
        self.refuse(f + "".join(f"  index I{n} : A_N\n" for n in range(17)) + "end\n", "more than 16 indexes")
        self.refuse(f + "  index I : A_X A_X A_X A_X A_X A_X A_X\nend\n", "longer than 128")
        self.refuse('struct S\n  field Z "Z" short\nend\n' + f + '  field A_S "S" S\n  index I : A_N\nend\n',
                    "type entry 0")
        self.refuse(f + '  field A_S "S" S\n  index I : A_N\nend\nstruct S\n  field Z "Z" S\nend\n',
                    "contains itself")
        self.refuse(f + "  index I id=5 : A_N\nend\nvrac P \"P\" id=5\n  field Q \"Q\" short\nend\n",
                    "already names")
        self.refuse(f + "  index I : A_N\nend\ncells 16 8\n", "ascending")
        self.refuse(f + '  field A_M "M" t11 4\n  index I : A_N\nend\n', "not allowed")

    def test_checked_values(self):
        # One accepted schema; each variant misstates one derived value.
        good = """keyflags given
file F_A "A" no=0 size=126 pairs=7
  field A_X "X" string 20 at=0 flag=1
  field A_S "S" S [2] at=20
  field A_L "L" L [3] at=62
  field A_N "N" long at=122 flag=1
  index I : A_X A_N
end
struct S no=1 size=21
  field S_A "A" byte at=0
  field S_B "B" string 20 at=1
end
struct L no=2 size=20
  field L_V "V" short [10]
end
"""
        compile_text(self.HEAD + good)
        for old, new, what in [
            ("size=126", "size=128", "is 126 bytes"),
            ("pairs=7", "pairs=8", "has 7 accessor pairs"),
            ("at=62", "at=60", "lies at 62"),
            ("struct S no=1", "struct S no=2", "is number 1"),
            ("long at=122 flag=1", "long at=122", "is 1 by the key parts"),
            ("[2] at=20", "[2] at=20 flag=1", "is 0 by the key parts"),
        ]:
            with self.subTest(new):
                self.assertIn(old, good)
                self.refuse(good.replace(old, new, 1), what)


class Accessors(unittest.TestCase):
    def test_pairs_and_indexes(self):
        s, _ = compile_text("""set 1 ABCD "B"
version 0x60000
file F_A "A"
  field A_N "N" short
  field A_F "F" F [3]
  field A_T "T" T [4]
  field A_B "B" B [6]
  field A_C "C" B
  index I : A_N
end
struct F
  field F_D "D" string 22 id=0x20
  field F_R "R" R [3] id=0x21
end
struct R
  field R_V "V" double id=0x22
  field R_T "T" short id=0x23
end
struct T
  field T_X "X" string 36 id=0x30
end
struct B
  field B_V "V" double [36] id=0x40
end
""")
        acc = vdxdesc.accessors(s.files[0])
        got = [(a.name, a.kind, a.dims, a.offset) for a in acc]
        self.assertEqual(got, [
            ("A_N", "value", [], 0),
            ("A_F", "element", [3], 2),
            ("F_D", "value", [3], 2),
            ("F_R", "element", [3, 3], 24),
            ("R_V", "value", [3, 3], 24),
            ("R_T", "value", [3, 3], 32),
            ("A_T", "single", [4], 158),
            ("A_B", "single", [6, 36], 302),
            ("A_B", "block", [6], 302),
            ("A_C", "single", [36], 2030),
            ("A_C", "block", [], 2030),
        ])
        self.assertEqual(acc[6].ident, 0x30)
        self.assertEqual(acc[7].steps, [288, 8])

    def test_a_shared_sub_structure_prefixes_its_accessors(self):
        s, _ = compile_text("""set 1 ABCD "B"
version 0x60000
file F_A "A"
  field A_N "N" short
  index I : A_N
end
vrac P_S "S"
  field S_Vente "V" E [5] id=0x5F1
  field S_Achat "A" E [5] id=0x5F2
end
struct E
  field S_Piece "P" string 36 id=0x5F3
  field JO_Num "J" string 8 id=0x5F5
end
""")
        acc = vdxdesc.accessors(s.vracs[0])
        self.assertEqual([(a.name, a.offset, a.ident) for a in acc], [
            ("S_Vente", 0, 0x5F1), ("S_Vente_S_Piece", 0, 0x5F3), ("S_Vente_JO_Num", 36, 0x5F5),
            ("S_Achat", 220, 0x5F2), ("S_Achat_S_Piece", 220, 0x5F3), ("S_Achat_JO_Num", 256, 0x5F5)])


if __name__ == "__main__":
    unittest.main()
