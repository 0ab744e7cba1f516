#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The soak's state file check: a sound pair of files passes, and each kind
of damage it looks for is reported, so that "0 bad state files" means
something. Usage: test_state_check.py"""
import importlib.util
import os
import struct
import sys
import tempfile

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
soak_source = importlib.util.spec_from_file_location("soak", os.path.join(ROOT, "tools", "soak.py"))
soak = importlib.util.module_from_spec(soak_source)
soak_source.loader.exec_module(soak)

CONTROLS = 15


def records(kind_of_first=1, reserved_of_first=0, count=CONTROLS):
    first = struct.pack("<7h", 10, 20, 60, 20, 0, reserved_of_first, kind_of_first)
    return first + struct.pack("<7h", 0, 0, 0, 0, 0, 0, 0) * (count - 1)


def texts(lines=None):
    lines = lines if lines is not None else ["OK"] + [""] * (2 * CONTROLS - 1)
    return b"".join(line.encode("latin-1") + b"\r\n" for line in lines)


# Each case: files written into cache/ (name: bytes) and a piece of the one
# fault expected, or None for a sound cache.
SOUND = {"dat1_01.tmp": records(), "dat1_02.tmp": texts()}
CASES = [
    ("a sound pair", SOUND, None),
    ("upper-case names", {"DAT3_01.TMP": records(), "DAT3_02.TMP": texts()}, None),
    ("no state files", {}, None),
    ("a short record file", dict(SOUND, **{"dat1_01.tmp": records(count=14)}), "bytes, not 210"),
    ("a Reserved word set", dict(SOUND, **{"dat1_01.tmp": records(reserved_of_first=1)}),
     "record 1 has Reserved 1"),
    ("a Kind past the last", dict(SOUND, **{"dat1_01.tmp": records(kind_of_first=8)}),
     "record 1 has Reserved 0, Kind 8"),
    ("a missing text file", {"dat1_01.tmp": records()}, "its pair is missing"),
    ("a missing record file", {"dat1_02.tmp": texts()}, "its pair is missing"),
    ("too few lines", dict(SOUND, **{"dat1_02.tmp": texts(["OK"] * 29)}), "29 CR LF lines"),
    ("a lone LF", dict(SOUND, **{"dat1_02.tmp": texts(["O\nK"] + [""] * 29)}), "a lone CR or LF"),
    ("a reserved line used", dict(SOUND, **{"dat1_02.tmp": texts([""] * 15 + ["x"] + [""] * 14)}),
     "reserved lines not empty"),
    ("slot 11", {"dat11_01.tmp": records(), "dat11_02.tmp": texts()}, "slot 11"),
    ("another .tmp", dict(SOUND, **{"scratch.tmp": b""}), "not a state file name"),
]


def main():
    failures = 0
    for name, files, expected in CASES:
        with tempfile.TemporaryDirectory(prefix="zrn-state-check-") as home:
            cache = os.path.join(home, "cache")
            os.makedirs(cache)
            for file, data in files.items():
                with open(os.path.join(cache, file), "wb") as out:
                    out.write(data)
            faults = soak.state_file_faults(cache)
        if expected is None:
            ok = faults == []
        else:
            ok = any(expected in fault for fault in faults)
        if not ok:
            failures += 1
            print(f"FAIL {name}: expected {expected!r}, found {faults}")
    print(f"state file check: {len(CASES) - failures} of {len(CASES)} cases pass")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
