"""Compares two scene dumps of gdi_scenes: pixels that differ per scene."""
import sys


def scenes(path):
    out, name, rows = {}, None, []
    for line in open(path):
        parts = line.split()
        if parts and parts[0] == "scene":
            name, rows = parts[1], []
            out[name] = rows
        elif name:
            rows.append(parts)
    return out


wine, linux = scenes(sys.argv[1]), scenes(sys.argv[2])
show = len(sys.argv) > 3 and sys.argv[3] == "--show"
for name, rows in wine.items():
    other = linux.get(name, [])
    diffs = [(x, y, a, b) for y, (ra, rb) in enumerate(zip(rows, other))
             for x, (a, b) in enumerate(zip(ra, rb)) if a != b]
    total = sum(len(r) for r in rows)
    print(f"{name:22s} {len(diffs):5d} of {total:5d} differ")
    for x, y, a, b in diffs[: (40 if show else 5)]:
        print(f"    ({x},{y}) wine {a} linux {b}")
