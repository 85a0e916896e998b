"""Writes the sample file of the compression tests: text and binary runs,
the same bytes on every build."""
import random
import sys

rng = random.Random(20240611)
parts = []
for i in range(400):
    parts.append(("Ligne %04d : article réf. %06d, quantité %d\r\n" % (i, rng.randrange(10**6), rng.randrange(100))).encode("cp1252"))
    if i % 37 == 0:
        parts.append(bytes(rng.randrange(256) for _ in range(300)))
with open(sys.argv[1], "wb") as f:
    f.write(b"".join(parts))
