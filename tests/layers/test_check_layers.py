#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The include check: the tree as it stands, and small trees that break it."""
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
CHECK = os.path.join(ROOT, "tools", "check-layers.py")


def run(root):
    return subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)


def tree(files):
    root = tempfile.mkdtemp(prefix="zrn-layers-")
    for path, text in files.items():
        os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
        with open(os.path.join(root, path), "w") as f:
            f.write(text)
    return root


def main():
    failures = 0
    result = run(ROOT)
    if result.returncode != 0:
        print("the tree breaks the layers:\n" + result.stdout)
        failures += 1
    cases = [
        ({"ui/A.cpp": '#include "script/B.h"\n'}, 1),        # up
        ({"launcher/A.cpp": '#include "ui/B.h"\n'}, 1),      # a sibling
        ({"script/A.cpp": '#include "platform/web/P.h"\n'}, 1),  # the browser backend
        ({"state/A.cpp": '#include "platform/host/Files.h"\n#include <vector>\n'}, 0),
        ({"page/A.cpp": '#include "platform/web/P.h"\n#include "shell/S.h"\n'}, 0),
        ({"shell/A.cpp": '#include "checker/C.h"\n#include "tests/x.h"\n'}, 0),
    ]
    for files, status in cases:
        result = run(tree(files))
        if result.returncode != status:
            print(f"{files}: status {result.returncode}, wanted {status}")
            failures += 1
    print(f"{len(cases) + 1 - failures} passed, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
