#!/usr/bin/env python3
"""Writes the fuzz seed corpus from the example shaders and the golden cases.

Each seed is the two-byte request header the fuzz targets decode (kind, rule
set, every pass option) followed by the shader source.
    tests/fuzz/make_seeds.py   (run from anywhere; rewrites tests/fuzz/corpus/seed)
"""
import hashlib
import pathlib
import re

top = pathlib.Path(__file__).resolve().parents[2]
seed_dir = top / "tests/fuzz/corpus/seed"
ALL_PASSES = 4 | 8 | 16 | 32


def header(vertex, webgl):
    return bytes([(1 if vertex else 0) | (2 if webgl else 0) | ALL_PASSES, 0])


def sources():
    for path in sorted((top / "examples").glob("*.vert")) + sorted((top / "examples").glob("*.frag")):
        yield path.suffix == ".vert", path.read_bytes()
    for path in sorted((top / "tests/golden").rglob("*.case")):
        text = path.read_text(errors="replace")
        kind = re.search(r"^kind:\s*(\w+)", text, re.M)
        source = re.search(r"^=== source\n(.*?)(?=^=== |\Z)", text, re.M | re.S)
        if kind and source:
            yield kind.group(1) == "vert", source.group(1).replace("=== next string\n", "").encode()


for old in seed_dir.glob("seed-*"):
    old.unlink()
for vertex, source in sources():
    for webgl in (False, True):
        data = header(vertex, webgl) + source
        name = "seed-" + hashlib.sha1(data).hexdigest()[:16]
        (seed_dir / name).write_bytes(data)
print(len(list(seed_dir.glob("seed-*"))), "seeds in", seed_dir)
