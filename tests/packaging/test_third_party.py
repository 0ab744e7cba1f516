#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The page's notices: tools/third-party.py names every package the bundle
holds, and refuses a bundled package it cannot name. With BUILT-DIR and
METAFILE it also checks a real build: every npm package in the bundle has
its entry in BUILT-DIR/THIRD-PARTY.txt.
Usage: test_third_party.py [BUILT-DIR METAFILE]"""
import json
import os
import re
import subprocess
import sys
import tempfile
import unittest

SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
TOOL = os.path.join(SOURCE, "tools/third-party.py")
BUILT = sys.argv[1:3] if len(sys.argv) >= 3 else None
del sys.argv[1:]


def bundled(metafile):
    """Each bundled package's lock key (its place, nested or not) and name."""
    with open(metafile) as f:
        inputs = json.load(f)["inputs"]
    places = {re.search(r"(?:^|/)((?:node_modules/(?:@[^/]+/)?[^/]+/)+)", p).group(1).rstrip("/")
              for p in inputs if "node_modules/" in p}
    return {place: place.rsplit("node_modules/", 1)[1] for place in places}


class Generator(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.TemporaryDirectory(prefix="zrn-notices-")
        self.root = self.work.name
        self.lock = {"packages": {"": {}}}
        self.inputs = {"page/playground/main.js": {}}
        os.makedirs(os.path.join(self.root, "emscripten/system/lib/libc/musl"))
        self.write("emscripten/system/lib/libc/musl/COPYRIGHT", "Copyright 2005 Rich Felker\n")

    def tearDown(self):
        self.work.cleanup()

    def write(self, relative, text):
        path = os.path.join(self.root, relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(text)

    def package(self, name, version, licence_file=None, pinned=True, nested_in=""):
        base = "node_modules/" + (nested_in + "/node_modules/" if nested_in else "") + name
        self.write(base + "/index.js", "export default 1;\n")
        if licence_file:
            self.write(base + "/" + licence_file[0], licence_file[1])
        if pinned:
            self.lock["packages"][base] = {"version": version, "license": "MIT"}
        self.inputs[base + "/index.js"] = {}

    def run_tool(self):
        self.write("lock.json", json.dumps(self.lock))
        self.write("meta.json", json.dumps({"inputs": self.inputs}))
        out = os.path.join(self.root, "THIRD-PARTY.txt")
        result = subprocess.run([sys.executable, TOOL, *(os.path.join(self.root, n) for n in (
            "lock.json", "node_modules", "meta.json", "emscripten")), out],
            capture_output=True, text=True)
        text = open(out).read() if os.path.exists(out) else None
        return result, text

    def test_every_bundled_package_with_version_copyright_and_text(self):
        self.package("@scope/editor", "6.1.0", ("LICENSE", "MIT License\n\nCopyright (C) 2018 A\n"))
        self.package("zipper", "0.8.2", ("licence.md", "Copyright (c) 2023 B\n\nPermission...\n"))
        self.package("inner", "2.0.0", ("COPYING", "Copyright 2020 C\n"), nested_in="zipper")
        self.lock["packages"]["node_modules/unbundled"] = {"version": "1.0.0"}
        result, text = self.run_tool()
        self.assertEqual(result.returncode, 0, result.stderr)
        for entry in ["@scope/editor 6.1.0\nLicence: MIT\nCopyright (C) 2018 A\n",
                      "zipper 0.8.2\nLicence: MIT\nCopyright (c) 2023 B\n",
                      "inner 2.0.0\n", "Permission...", "musl", "Copyright 2005 Rich Felker",
                      "Emscripten"]:
            self.assertIn(entry, text)
        self.assertNotIn("unbundled", text, "only what the bundle holds")

    def test_a_package_it_cannot_name_fails_the_build(self):
        for case, message in [("no licence file", "carries no licence file"),
                              ("not in the lock", "does not pin it")]:
            with self.subTest(case=case):
                self.tearDown()
                self.setUp()
                self.package("fine", "1.0.0", ("LICENSE", "Copyright 1 D\n"))
                if case == "no licence file":
                    self.package("bare", "3.1.4")
                else:
                    self.package("stray", "0.0.1", ("LICENSE", "Copyright E\n"), pinned=False)
                result, text = self.run_tool()
                self.assertEqual(result.returncode, 1)
                self.assertIn(message, result.stderr)
                self.assertIsNone(text, "no notices file that leaves one out")


@unittest.skipUnless(BUILT, "no page build given")
class Built(unittest.TestCase):
    def test_the_page_names_every_package_its_bundle_holds(self):
        directory, metafile = BUILT
        with open(os.path.join(directory, "THIRD-PARTY.txt")) as f:
            text = f.read()
        with open(os.path.join(SOURCE, "page/package-lock.json")) as f:
            lock = json.load(f)["packages"]
        packages = bundled(metafile)
        self.assertIn("fflate", packages.values())
        for place, name in packages.items():
            with self.subTest(package=name):
                version = lock[place]["version"]
                self.assertRegex(text, r"\n{} {}\nLicence: \S+".format(re.escape(name),
                                                                     re.escape(version)))
        for runtime in ["Emscripten's runtime", "musl"]:
            self.assertIn(runtime, text)


if __name__ == "__main__":
    unittest.main(verbosity=1)
