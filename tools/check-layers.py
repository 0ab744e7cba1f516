#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Fails on an include that runs up the layers or across to a sibling layer.

The layers, lowest first: platform < state < ui, launcher < script < events
< checker < shell < page. Inside platform/, only web/ and page/ may include
the browser backend. The programs' folders beside them (icontool/) may
include any layer. The build's layer checks catch calls; this catches what
only a header holds (an inline function, a type)."""
import os
import re
import sys

RANK = {"platform": 0, "state": 1, "ui": 2, "launcher": 2, "script": 3, "events": 4,
        "checker": 5, "shell": 6, "page": 7}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def layer_of(path):
    top = path.split("/")[0]
    return top if top in RANK else None


def main(root):
    wrong = []
    for top in RANK:
        for folder, _, names in os.walk(os.path.join(root, top)):
            for name in names:
                if not name.endswith((".cpp", ".h")):
                    continue
                path = os.path.relpath(os.path.join(folder, name), root)
                with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
                    text = f.read()
                for included in INCLUDE.findall(text):
                    to = layer_of(included)
                    if to is None:
                        continue
                    up = RANK[to] > RANK[top] or (to != top and RANK[to] == RANK[top])
                    web = included.startswith("platform/web/") and not (
                        path.startswith("platform/web/") or top == "page")
                    if up or web:
                        wrong.append(f"{path}: includes {included}")
    for line in wrong:
        print(line)
    if wrong:
        print(f"{len(wrong)} includes run against the layers", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else
                  os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")))
