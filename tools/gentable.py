"""What the table generators share: reading a tab-separated table and
writing an output only when it changed (so that nothing rebuilds for
nothing)."""
import sys


def read_rows(path, columns, what):
    """Yields (line number, fields) of each line that is not empty or a
    # comment; a line with another number of fields stops the build."""
    with open(path, encoding="utf-8") as f:
        for lineno, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            parts = line.split("\t")
            if len(parts) != columns:
                sys.exit(f"{path}:{lineno}: expected {what}")
            yield lineno, parts


def write_if_changed(path, content):
    try:
        with open(path, encoding="utf-8", newline="") as f:
            if f.read() == content:
                return
    except OSError:
        pass
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(content)
