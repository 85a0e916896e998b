"""The Python tools' format-version tables against the engine's C++ ones.

The engine keeps one table of description versions (description_types.cpp)
and adds the back-end's page flags and record header sizes to it
(localformat.cpp); the checker, its base builder and the description
compiler each carry a copy. A version changed in one place only is caught
here.
"""

import os
import re
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
CORE = os.path.join(ROOT, "engine", "core")
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(ROOT, "tools", "vdxdesc"))

import basebuilder  # noqa: E402
import vdxcheck  # noqa: E402
import vdxdesc  # noqa: E402


def rows(path, table):
    """The brace rows of the C++ array `table`, each a list of its fields."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    body = re.search(table + r"\[\]\s*=\s*\{(.*?)\n\};", text, re.S).group(1)
    body = re.sub(r"//[^\n]*", "", body)
    out = []
    for row in re.findall(r"\{([^{}]*)\}", body):
        out.append([int(x, 0) if x[0].isdigit() else x == "true" for x in (f.strip() for f in row.split(","))])
    return out


def cpp_versions():
    """version -> the C++ figures under the checker's names, plus the formats."""
    desc = {r[0]: r for r in rows(os.path.join(CORE, "model", "src", "description_types.cpp"), "kVersions")}
    local = {r[0]: r for r in rows(os.path.join(CORE, "local", "src", "localformat.cpp"), "kLocal")}
    out = {}
    for v, d in desc.items():
        out[v] = dict(
            hdr=d[1], rec=d[3], idx=d[5], aux=d[7], dyn=d[8], cnt=d[9],
            flags=local[v][1], rhdr=local[v][2],
            formats=(d[1], d[2], d[4], d[6]),
        )
    return out


class VersionTables(unittest.TestCase):
    def setUp(self):
        self.cpp = cpp_versions()

    def test_same_versions_everywhere(self):
        expected = sorted(self.cpp)
        self.assertEqual(len(expected), 9)
        for name, table in (("vdxcheck", vdxcheck.VERSIONS), ("basebuilder", basebuilder.FORMATS),
                            ("vdxdesc", vdxdesc.VERSIONS)):
            with self.subTest(table=name):
                self.assertEqual(sorted(table), expected)

    def test_checker_figures(self):
        for v, c in self.cpp.items():
            with self.subTest(version=hex(v)):
                mine = {k: c[k] for k in ("hdr", "rec", "idx", "aux", "dyn", "cnt", "flags", "rhdr")}
                self.assertEqual(vdxcheck.VERSIONS[v], mine)

    def test_builder_figures(self):
        for v, c in self.cpp.items():
            with self.subTest(version=hex(v)):
                self.assertEqual(basebuilder.FORMATS[v],
                                 tuple(c[k] for k in ("hdr", "rec", "idx", "aux", "dyn", "cnt", "flags", "rhdr")))

    def test_compiler_formats(self):
        for v, c in self.cpp.items():
            with self.subTest(version=hex(v)):
                self.assertEqual(vdxdesc.VERSIONS[v], c["formats"])


if __name__ == "__main__":
    unittest.main()
