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


# Differences known and accepted, per scene; anything beyond them fails.
# Shrinking with COLORONCOLOR picks other source rows under Wine (its
# bitmaps are bottom-up); HALFTONE differs by one in a channel at exact .5
# roundings; Wine's shrinking TransparentBlt makes a colour that is not in the
# source; text ink differs with glyph metrics and hinting, not layout rules.
ACCEPTED = {"stretch-coloroncolor": 5, "stretch-halftone": 7, "transparent": 4, "text-boxes": 36}

wine, linux = scenes(sys.argv[1]), scenes(sys.argv[2])
show = len(sys.argv) > 3 and sys.argv[3] == "--show"
failed = False
for name, rows in wine.items():
    other = linux.get(name, [])
    diffs = [(x, y, a, b) for y, (ra, rb) in enumerate(zip(rows, other))
             for x, (a, b) in enumerate(zip(ra, rb)) if a != b]
    total = sum(len(r) for r in rows)
    over = len(diffs) > ACCEPTED.get(name, 0) or len(other) != len(rows)
    failed |= over
    print(f"{name:22s} {len(diffs):5d} of {total:5d} differ{'  (more than accepted)' if over else ''}")
    for x, y, a, b in diffs[: (40 if show else 5)]:
        print(f"    ({x},{y}) wine {a} linux {b}")

sys.exit(1 if failed else 0)
