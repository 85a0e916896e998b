"""The record-class generator over the test sets and a few schemas of its
own: it writes every unit, names the classes by the rules, interleaves the
slots of one-field sub-structures and refuses what it cannot generate."""
import os
import re
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import vdxclass  # noqa: E402
import vdxdesc  # noqa: E402

SETS = os.environ.get("VDX_TEST_SETS") or os.path.join(
    os.path.dirname(os.path.abspath(__file__)), "..", "..", "engine", "core", "tests", "sets")

SMALL = """set 7 ABCD "B"
version 0x60000
file F_LIGNE "Lignes"
  field L_Code "Code" string 8 id=0x101
  field L_Val "Valeurs" V [6] id=0x102
  field L_No "No" long id=0x103
  index IL_CODE id=0x180 reads=ReadGreater,ReadLesser : L_Code L_No
  index IL_EXNO id=0x181 : L_No L_No
end
struct V
  field L_Val "Valeurs" double [36] id=0x104
end
"""


def generate(text, units=(2, 1)):
    d = tempfile.mkdtemp()
    path = os.path.join(d, "s.vdx")
    with open(path, "w", encoding="utf-8") as fh:
        fh.write(text)
    vdxclass.generate(path, os.path.join(d, "out"), *units)
    return os.path.join(d, "out")


def read(out, name):
    with open(os.path.join(out, name), encoding="utf-8") as fh:
        return fh.read()


class Generation(unittest.TestCase):
    def test_every_test_set_of_the_current_version_generates(self):
        for name in sorted(os.listdir(SETS)):
            with open(os.path.join(SETS, name), encoding="utf-8") as fh:
                text = fh.read()
            if "version 0x60000" not in text or re.search(r"\bbyte \d+", text):
                continue  # opaque byte blocks have no accessors
            with self.subTest(name):
                s = vdxdesc.parse(text, name)
                out = generate(text, (3, 2))
                code = s.code.lower()
                files = set(os.listdir(os.path.join(out, code)))
                self.assertLessEqual({"records.h", "indexes.h", "factory.h", "database.h", "factory.cpp",
                                      "records_0.cpp", "records_2.cpp", "indexes_1.cpp"}, files)

    def test_names_slots_and_key_operations(self):
        out = os.path.join(generate(SMALL), "abcd")
        h = read(out, "records.h")
        order = [line.strip() for line in h.splitlines() if "L_Val" in line and "virtual" in line]
        self.assertEqual(order, [
            "virtual double GetL_Val(short i0, short i1) const;",
            "virtual void GetL_Val(short i0, double* buffer) const;",
            "virtual void SetL_Val(short i0, short i1, double value);",
            "virtual void SetL_Val(short i0, const double* buffer);",
        ])
        ih = read(out, "indexes.h")
        self.assertIn("class CIL_CODE : public VodexObjet::CVXINDEX", ih)
        self.assertIn("int ReadGreater(CFLIGNE& record, const char* L_Code, long L_No) const;", ih)
        self.assertIn("int ReadLesser(CFLIGNE& record, const char* L_Code, long L_No) const;", ih)
        self.assertNotIn("ReadEqLesser(CFLIGNE", ih)
        self.assertIn("int Exist(long L_No_0, long L_No_1) const;", ih)
        self.assertIn("class CABCDFACTORY", read(out, "factory.h"))
        self.assertIn("class CABCDDATABASE", read(out, "database.h"))
        f = read(out, "factory.cpp")
        self.assertIn("FailCbErr(-2426)", f)
        self.assertIn("FailCbErr(-2376)", f)
        self.assertIn("FailCbErr(-2374)", f)

    def test_refused_schemas(self):
        head = 'set 7 ABCD "B"\nversion 0x60000\n'
        for text, what in [
            ('file F_A "A"\n  field A_N "N" short\n  index I : @0:2:1\nend\n', "raw key part"),
            ('file F_A "A"\n  field A_N "N" byte 4\n  index I : A_N\nend\n', "1 bytes wide"),
            ('file A "A"\n  field A_N "N" short\n  index I : A_N\nend\n', "does not start with F_"),
        ]:
            with self.subTest(what):
                with self.assertRaises(vdxdesc.SchemaError) as cm:
                    generate(head + text)
                self.assertIn(what, str(cm.exception))


if __name__ == "__main__":
    unittest.main()
