#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes the page's THIRD-PARTY.txt: every npm package the bundle holds (as
esbuild's metafile lists its inputs), with the version page/package-lock.json
pins, its copyright line and its licence text, then the WebAssembly runtime
Emscripten links in. Fails, writing nothing, when a bundled package is not in
the lock file or carries no licence file.
Usage: third-party.py LOCK NODE-MODULES METAFILE EMSCRIPTEN-ROOT OUT"""
import json
import os
import re
import sys

LICENCE_NAMES = re.compile(r"^(licen[cs]e|copying)(\.(md|txt))?$", re.I)
EMSCRIPTEN_MIT = """Permission is hereby granted, free of charge, to any person obtaining a copy
of this software and associated documentation files (the "Software"), to deal
in the Software without restriction, including without limitation the rights
to use, copy, modify, merge, publish, distribute, sublicense, and/or sell
copies of the Software, and to permit persons to whom the Software is
furnished to do so, subject to the following conditions:

The above copyright notice and this permission notice shall be included in
all copies or substantial portions of the Software.

THE SOFTWARE IS PROVIDED "AS IS", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR
IMPLIED, INCLUDING BUT NOT LIMITED TO THE WARRANTIES OF MERCHANTABILITY,
FITNESS FOR A PARTICULAR PURPOSE AND NONINFRINGEMENT. IN NO EVENT SHALL THE
AUTHORS OR COPYRIGHT HOLDERS BE LIABLE FOR ANY CLAIM, DAMAGES OR OTHER
LIABILITY, WHETHER IN AN ACTION OF CONTRACT, TORT OR OTHERWISE, ARISING FROM,
OUT OF OR IN CONNECTION WITH THE SOFTWARE OR THE USE OR OTHER DEALINGS IN
THE SOFTWARE.
"""
RULE = "=" * 76


class Missing(Exception):
    pass


def bundled_packages(metafile):
    """The packages whose files the bundle holds, each as its place under the
    bundler's folder (node_modules/NAME, node_modules/@SCOPE/NAME, or nested
    below another package), which is also its key in the lock file."""
    with open(metafile) as f:
        inputs = json.load(f)["inputs"]
    places = set()
    for path in inputs:
        found = re.search(r"(?:^|/)(node_modules/(?:(?:@[^/]+/)?[^/]+/node_modules/)*"
                         r"(?:@[^/]+/)?[^/]+)/", path)
        if found:
            places.add(found.group(1))
    return sorted(places)


def licence_text(package_dir):
    files = sorted(n for n in os.listdir(package_dir) if LICENCE_NAMES.match(n))
    if not files:
        return None
    with open(os.path.join(package_dir, files[0]), encoding="utf-8") as f:
        return f.read().strip() + "\n"


def npm_entry(place, lock, node_modules):
    name = place.rsplit("node_modules/", 1)[1]
    pinned = lock.get(place)
    if pinned is None:
        raise Missing(name + " is bundled but page/package-lock.json does not pin it")
    text = licence_text(os.path.join(os.path.dirname(node_modules), place))
    if text is None:
        raise Missing("{} {} is bundled but carries no licence file".format(name, pinned["version"]))
    copyright_line = next((line.strip() for line in text.splitlines()
                           if re.search(r"copyright", line, re.I)), "(no copyright line)")
    return "{} {}\nLicence: {}\n{}\n\n{}".format(name, pinned["version"],
                                              pinned.get("license", "see below"),
                                              copyright_line, text)


def runtime_entries(emscripten_root):
    musl = os.path.join(emscripten_root, "system/lib/libc/musl/COPYRIGHT")
    if not os.path.isfile(musl):
        raise Missing("no musl COPYRIGHT under " + emscripten_root)
    with open(musl, encoding="utf-8") as f:
        musl_text = f.read().strip() + "\n"
    return [
        "Emscripten's runtime (the JavaScript around zrngui.wasm, its system libraries)\n"
        "Licence: MIT (Emscripten is also offered under the University of Illinois/NCSA\n"
        "Open Source License)\nCopyright 2010-2022 The Emscripten Authors\n\n"
        "Copyright (c) 2010-2022 The Emscripten Authors\n\n" + EMSCRIPTEN_MIT,
        "musl, the C library inside zrngui.wasm\nLicence: MIT\n\n" + musl_text,
        "libc++ and libc++abi, the C++ library inside zrngui.wasm\n"
        "Licence: Apache-2.0 WITH LLVM-exception (the LLVM Project); the exception lets\n"
        "their compiled form be passed on without these notices, named here all the same.\n",
    ]


def third_party_text(lock_path, node_modules, metafile, emscripten_root):
    with open(lock_path) as f:
        lock = json.load(f)["packages"]
    entries = [npm_entry(name, lock, node_modules) for name in bundled_packages(metafile)]
    entries += runtime_entries(emscripten_root)
    head = ("The page (build/web) holds, beside The Zarno GUI's own code (MIT, see\n"
            "LICENSE), the following parts of others, each under the terms below. The\n"
            "programs' 8x16 font is console-data's (GPL-2); see the README's Licence.\n")
    return head + "".join("\n" + RULE + "\n" + entry for entry in entries)


def main(argv):
    if len(argv) != 6:
        print(__doc__.split("\n")[-1], file=sys.stderr)
        return 2
    try:
        text = third_party_text(*argv[1:5])
    except Missing as missing:
        print("third-party: " + str(missing), file=sys.stderr)
        return 1
    with open(argv[5], "w", encoding="utf-8") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
