"""The record-class generator over the test sets and a few schemas of its
own: it writes every unit and a header per file, names the classes by the
rules, interleaves the slots of one-field sub-structures, places the key
parts at the record class's named offsets and refuses what it cannot
generate. With VDX_TEST_CXX and VDX_TEST_INCLUDES (the build's cross
compiler and include folders, '|' between them) the per-file headers are
compiled on their own."""
import contextlib
import io
import os
import re
import subprocess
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

PARAM = """vrac P_REGLAGE "Reglages"
  field R_Taux "Taux" double id=0x201
end
"""

# Key parts inside arrays of sub-structures, and a field name met both in a
# record and in the element of one of its arrays.
NESTED = """set 7 ABCD "B"
version 0x60000
file F_ART "Articles"
  field AR_Ref "Ref" string 20 id=0x101
  field AR_Frais "Frais" FraisEntry [3] id=0x102
  field AR_Heure "Heure" time id=0x104
  field AR_Txt "Txts" string 6 [3] id=0x10B
  index IAR_REF id=0x180 : AR_Ref
  index IAR_FRAIS id=0x181 : AR_Frais[2].FR_Denomination AR_Frais[1].FR_Rem[1].REM_Type AR_Heure
  index IAR_TXT id=0x182 : AR_Txt[2] -AR_Heure
end
vrac P_EXP "Exp"
  field E_Ent "Ent" ExpEntry [2] id=0x201
  field AR_Ref "Ref" string 20 id=0x202
end
struct FraisEntry
  field FR_Denomination "Den" string 22 id=0x106
  field FR_Rem "Rem" RemiseEntry [3] id=0x107
end
struct RemiseEntry
  field REM_Valeur "Val" double id=0x108
  field REM_Type "Type" short id=0x109
end
struct ExpEntry
  field AR_Ref "Ref" string 20 id=0x205
  field E_Mode "Mode" short id=0x206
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
                self.assertLessEqual({b.name.lower() + ".h" for b in s.blocks if b.kind != "struct"}, files)

    def test_names_slots_and_key_operations(self):
        out = os.path.join(generate(SMALL), "abcd")
        h = read(out, "f_ligne.h")
        order = [line.strip() for line in h.splitlines() if "L_Val" in line and "virtual" in line]
        self.assertEqual(order, [
            "virtual double GetL_Val(short i0, short i1) const;",
            "virtual void GetL_Val(short i0, double* buffer) const;",
            "virtual void SetL_Val(short i0, short i1, double value);",
            "virtual void SetL_Val(short i0, const double* buffer);",
        ])
        ih = read(out, "f_ligne_indexes.h")
        self.assertIn("class CIL_CODE : public VodexObjet::CVXINDEX", ih)
        self.assertIn("int ReadGreater(CFLIGNE& record, const char* L_Code, long L_No) const;", ih)
        self.assertIn("int ReadLesser(CFLIGNE& record, const char* L_Code, long L_No) const;", ih)
        self.assertNotIn("ReadEqLesser(CFLIGNE", ih)
        self.assertIn("int Exist(long L_No_0, long L_No_1) const;", ih)
        self.assertIn("class CABCDFACTORY", read(out, "factory.h"))
        self.assertIn("class CABCDDATABASE", read(out, "database.h"))
        f = read(out, "factory.cpp")
        self.assertIn("FailCbErr(GXCore::VXERR_NOSUCHFILE)", f)
        self.assertIn("FailCbErr(GXCore::VXERR_BADVRACNUM)", f)
        self.assertIn("FailCbErr(GXCore::VXERR_BADINDEXNUM)", f)

    def test_headers_per_file_and_the_list_of_outputs(self):
        out = generate(SMALL + PARAM)
        schema = os.path.join(os.path.dirname(out), "s.vdx")
        listed = io.StringIO()
        with contextlib.redirect_stdout(listed):
            vdxclass.main([schema, "--outdir", out, "--record-units", "2", "--index-units", "1", "--list"])
        code = os.path.join(out, "abcd")
        self.assertEqual(sorted(listed.getvalue().split()), sorted("abcd/" + n for n in os.listdir(code)))
        self.assertIn('#include "abcd/structs.h"', read(code, "f_ligne.h"))
        self.assertNotIn('#include "abcd/structs.h"', read(code, "p_reglage.h"))
        self.assertIn('#include "abcd/f_ligne.h"', read(code, "f_ligne_indexes.h"))
        self.assertIn('#include "abcd/p_reglage.h"', read(code, "records.h"))
        self.assertIn('#include "abcd/f_ligne_indexes.h"', read(code, "indexes.h"))
        # A parameter record gone from the schema takes its header along.
        with open(schema, "w", encoding="utf-8") as fh:
            fh.write(SMALL)
        vdxclass.generate(schema, out, 2, 1)
        self.assertNotIn("p_reglage.h", os.listdir(code))

    def test_key_parts_lie_at_the_record_offsets(self):
        """Each key segment, its offset and width read from the record class's
        constants and the element sizes, lands where the resources put the
        key part; a name that stands for two offsets gets two constants."""
        s = vdxdesc.parse(NESTED, "n.vdx")
        vdxdesc.build(s)
        code = os.path.join(generate(NESTED, (1, 1)), "abcd")
        h = read(code, "f_art.h")
        consts = {f"CFART::{k}::{n}": int(v) for k, body in re.findall(r"struct (Off|Len) \{(.*?)\};", h, re.S)
                  for n, v in re.findall(r"(\w+) = (\d+),", body)}
        sizes = {n: int(v) for n, v in re.findall(r"sizeof\((\w+)\) == (\d+)", read(code, "structs.h"))}
        sizes.update(short=2, long=4, HMSTIME=6)
        segs = re.findall(r"\{([^{}]+), ([^{}]+), VxRec::KEY_\w+, [^{}]+\}", read(code, "indexes_0.cpp"))
        parts = [(off, f.width) for i in s.indexes for (off, _, _), f in zip(i.keyparts, i.keyfields)]
        self.assertEqual(len(segs), len(parts))

        def value(expr):
            expr = re.sub(r"sizeof\((\w+)\)", lambda m: str(sizes[m.group(1)]), expr)
            return eval(re.sub(r"CFART::\w+::\w+", lambda m: str(consts[m.group(0)]), expr))

        self.assertEqual([(value(o), value(w)) for o, w in segs], parts)
        p = read(code, "p_exp.h")
        self.assertIn("AR_Ref_1 = 0,", p)  # in an element of E_Ent
        self.assertIn("AR_Ref_0 = 44,", p)  # the record's own

    def test_per_file_headers_compile_on_their_own(self):
        cxx, incs = os.environ.get("VDX_TEST_CXX"), os.environ.get("VDX_TEST_INCLUDES")
        if not cxx or not incs:
            self.skipTest("no cross compiler given")
        out = generate(NESTED, (1, 1))
        # The index header starts with its record's: that one comes first too.
        for name in ("f_art_indexes.h", "p_exp.h"):
            with self.subTest(name):
                unit = os.path.join(out, name + ".cpp")
                with open(unit, "w", encoding="utf-8") as fh:
                    fh.write(f'#include "abcd/{name}"\n')
                r = subprocess.run([cxx, "-std=c++17", "-Wall", "-Wextra", "-fsyntax-only", f"-I{out}"]
                                   + [f"-I{d}" for d in incs.split("|") if d] + [unit],
                                   capture_output=True, text=True)
                self.assertEqual(r.returncode, 0, r.stderr[-2000:])
                self.assertEqual(r.stderr, "")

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


class ApplicationClasses(unittest.TestCase):
    """vdxappl.py: every file and parameter record has its header, the empty
    class, or one include of the hand-written header that defines the class,
    found by the class it defines whatever that header's name."""

    def run_appl(self, schema, out, rules, *extra):
        import vdxappl
        with contextlib.redirect_stdout(io.StringIO()) as listed:
            self.assertEqual(vdxappl.main([schema, "--outdir", out, "--prefix", "abrules", "--rules", rules,
                                           *extra]), 0)
        return listed.getvalue()

    def test_hand_written_classes_replace_generated_ones(self):
        with tempfile.TemporaryDirectory() as d:
            schema = os.path.join(d, "s.vdx")
            with open(schema, "w", encoding="utf-8") as fh:
                fh.write(SMALL + PARAM)
            out, rules = os.path.join(d, "gen"), os.path.join(d, "rules")
            os.makedirs(os.path.join(rules, "abrules"))
            self.run_appl(schema, out, rules, "--vrac-base", "VB", "--vrac-base-header", "abrules/vb.h")
            gen = os.path.join(out, "abrules")
            self.assertEqual(sorted(os.listdir(gen)),
                             ["applfactory.cpp", "applfactory.h", "f_ligneappl.h", "p_reglageappl.h"])
            self.assertIn("class CPREGLAGEAPPL : public VB<ABCD::CPREGLAGE>", read(gen, "p_reglageappl.h"))
            self.assertIn("class CFLIGNEAPPL : public ABCD::CFLIGNE", read(gen, "f_ligneappl.h"))
            # One written header defines two classes; a forward declaration
            # defines none.
            with open(os.path.join(rules, "abrules", "lines.h"), "w", encoding="utf-8") as fh:
                fh.write("class CPREGLAGEAPPL;\nclass CFLIGNEAPPL\n    : public ABCD::CFLIGNE {\n};\n")
            listed = self.run_appl(schema, out, rules, "--list")
            self.assertIn("abrules/f_ligneappl.h", listed)
            self.run_appl(schema, out, rules)
            self.assertIn('#include "abrules/lines.h"', read(gen, "f_ligneappl.h"))
            self.assertNotIn("class CFLIGNEAPPL", read(gen, "f_ligneappl.h"))
            self.assertIn("class CPREGLAGEAPPL : public ABCD::CPREGLAGE", read(gen, "p_reglageappl.h"))
            cpp = read(gen, "applfactory.cpp")
            self.assertIn('#include "abrules/f_ligneappl.h"', cpp)
            self.assertIn("return VxRec::New<CFLIGNEAPPL>(database);", cpp)
            self.assertIn("namespace ABCDAPPL {", cpp)

    def test_a_class_defined_twice_is_refused(self):
        with tempfile.TemporaryDirectory() as d:
            schema = os.path.join(d, "s.vdx")
            with open(schema, "w", encoding="utf-8") as fh:
                fh.write(SMALL)
            rules = os.path.join(d, "rules")
            os.makedirs(os.path.join(rules, "abrules"))
            for name in ("a.h", "b.h"):
                with open(os.path.join(rules, "abrules", name), "w", encoding="utf-8") as fh:
                    fh.write("class CFLIGNEAPPL {\n};\n")
            import vdxappl
            with contextlib.redirect_stderr(io.StringIO()):
                self.assertEqual(vdxappl.main([schema, "--outdir", os.path.join(d, "gen"), "--prefix", "abrules",
                                               "--rules", rules]), 1)


if __name__ == "__main__":
    unittest.main()
