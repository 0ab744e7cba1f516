#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Random sessions through the sanitizer build, checked for crashes, hangs
and bad window state files.

Usage: soak.py BIN_DIR (the sanitizer build's zrngui and zarno).
SOAK_SESSIONS (default 1000) sessions, SOAK_JOBS at once, each in a fresh
temporary home copied from the demo or an edge home in tests/soak, driven by
a generated event script; SOAK_SEED makes the sessions repeatable and
SOAK_TIMEOUT (seconds of wall clock, default 120) marks a hang. Ends with
"soak: N sessions, C crashes, H hangs, B bad state files" and exits 1
unless all three are 0. What a failed session had is kept in
BIN_DIR/../soak-failures/N.
"""
import concurrent.futures
import functools
import os
import random
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
HOMES = {
    "demo": os.path.join(ROOT, "demo"),
    "crowd": os.path.join(ROOT, "tests", "soak", "crowd"),
    "edges": os.path.join(ROOT, "tests", "soak", "edges"),
}
CRASH_SIGNS = ("Sanitizer", "runtime error:", "terminate called", "std::out_of_range",
               "Segmentation fault", "Aborted")
KEY_NAMES = ["Enter", "Esc", "Tab", "Backspace", "Space", "Up", "Down", "Left", "Right", "Home",
             "End", "PgUp", "PgDn", "Ins", "Del", "F1", "F5", "F12"]
RECORD_BYTES = 14
CONTROLS = 15
STATE_FILE = re.compile(r"dat(\d+)_0([12])\.tmp$", re.IGNORECASE)


def whole_number(name, default):
    text = os.environ.get(name, "") or str(default)
    if not text.isdigit() or int(text) < 1:
        sys.exit(f"soak: {name} must be a whole number of at least 1, not '{text}'")
    return int(text)


def split_arguments(text):
    """Statement arguments split at commas outside double quotes."""
    parts, current, quoted = [], "", False
    for c in text:
        if c == '"':
            quoted = not quoted
        elif c == "," and not quoted:
            parts.append(current.strip())
            current = ""
        else:
            current += c
    return parts + [current.strip()]


def number(text):
    match = re.match(r"-?\d+", text)
    return int(match.group()) if match else 0


# Read once per home: every session from that home aims at the same spots.
@functools.lru_cache(maxsize=None)
def hot_spots(home):
    """Title bars and control centres of every window the home's scripts set."""
    bars, controls, names = [], [], []
    for directory, _, files in os.walk(os.path.join(home, "scripts")):
        for name in files:
            if not name.lower().endswith(".zsf"):
                continue
            if os.path.basename(directory) == "scripts":
                names.append(name)
            window = None
            with open(os.path.join(directory, name), encoding="latin-1") as script:
                for line in script:
                    word, _, rest = line.strip().partition(" ")
                    args = split_arguments(rest)
                    if word.upper() == "GUI.SETWINDOW" and len(args) >= 5:
                        window = [number(a) for a in args[1:5]]
                        bars.append((window[0] + 4, window[1] + 4, window[2] - 8, 16))
                    elif word.upper() == "GUI.SETCONTROL" and window and len(args) >= 7:
                        left, top, width, height = (number(a) for a in args[3:7])
                        controls.append((window[0] + 7 + left + max(width, 10) // 2,
                                         window[1] + 25 + top + max(height, 10) // 2))
    return bars, controls, sorted(names)


def typed_text(rng):
    alphabet = "abcdefghijklmnopqrstuvwxyzABC 0123456789.,;:!?-_'\"%&()[]{}|\\/"
    text = "".join(rng.choice(alphabet) for _ in range(rng.randint(1, 40)))
    if rng.random() < 0.2:
        text += "".join(chr(rng.randint(128, 255)) for _ in range(rng.randint(1, 5)))
    return text.strip() or "x"


def session_events(rng, spots, runs):
    """An event script: random actions for each start, each ending its own way."""
    bars, controls, names = spots
    lines = []
    for run in range(1, runs + 1):
        if run > 1:
            lines.append(f"run {run}")
        lines.append("key Enter")  # the splash
        for _ in range(rng.randint(5, 60)):
            gap = f"+{rng.choice([0, 0.5, 1, 2, 3, 7])} " if rng.random() < 0.3 else ""
            roll = rng.random()
            if roll < 0.35 and controls:
                x, y = rng.choice(controls)
                lines.append(f"{gap}click {x} {y}")
            elif roll < 0.5:
                button = rng.choice(["", "", " right", " both"])
                lines.append(f"{gap}click {rng.randint(-20, 660)} {rng.randint(-20, 500)}{button}")
            elif roll < 0.6 and bars:
                x, y, width, height = rng.choice(bars)
                lines.append(f"{gap}drag {x + rng.randint(0, max(width, 1))} "
                             f"{y + rng.randint(0, height)} {rng.randint(-50, 690)} "
                             f"{rng.randint(-50, 530)}")
            elif roll < 0.72:
                choice = rng.random()
                if choice < 0.6:
                    lines.append(f"{gap}key {rng.choice(KEY_NAMES)}")
                elif choice < 0.8:
                    lines.append(f"{gap}key {chr(rng.randint(33, 126))}")
                else:
                    lines.append(f"{gap}key code {rng.randint(0, 255)}")
            elif roll < 0.82:
                lines.append(f"{gap}type {typed_text(rng)}")
            elif roll < 0.94:
                lines.append(f"{gap}key F10")
                manager = rng.random()
                if manager < 0.3:
                    lines.append(f"key {rng.randint(1, 9)}")
                elif manager < 0.55 and names:
                    lines += ["key R", f"type {rng.choice(names + ['missing.zsf'])}", "key Enter"]
                elif manager < 0.75:
                    lines += ["key E", "key N"]
                lines.append("key Esc")
            else:
                lines.append(f"wait {rng.choice([1, 5, 20, 40, 100])}")
        ending = rng.random()
        if ending < 0.45:
            lines += ["key F10", "key E", "key Y"]
        elif ending < 0.75:
            lines.append("end")
        # otherwise the input runs out
    return "\n".join(lines) + "\n"


def state_file_faults(cache):
    """What is wrong with the window state files left in a cache directory."""
    faults = []
    if not os.path.isdir(cache):
        return faults
    entries = os.listdir(cache)
    found = {}
    for entry in entries:
        match = STATE_FILE.match(entry)
        if not match:
            if entry.lower().endswith(".tmp"):
                faults.append(f"{entry}: not a state file name")
            continue
        found[(int(match.group(1)), match.group(2))] = os.path.join(cache, entry)
    for (slot, kind), path in sorted(found.items()):
        name = os.path.basename(path)
        if not 1 <= slot <= 10:
            faults.append(f"{name}: slot {slot}")
        if (slot, "2" if kind == "1" else "1") not in found:
            faults.append(f"{name}: its pair is missing")
        if not os.path.isfile(path) or os.path.islink(path):
            faults.append(f"{name}: not a regular file")
            continue
        with open(path, "rb") as state:
            data = state.read()
        if kind == "1":
            if len(data) != CONTROLS * RECORD_BYTES:
                faults.append(f"{name}: {len(data)} bytes, not {CONTROLS * RECORD_BYTES}")
                continue
            for i in range(CONTROLS):
                words = struct.unpack_from("<7h", data, i * RECORD_BYTES)
                if words[5] != 0 or not 0 <= words[6] <= 7:
                    faults.append(f"{name}: record {i + 1} has Reserved {words[5]}, Kind {words[6]}")
        else:
            lines = data.split(b"\r\n")
            if len(lines) != 2 * CONTROLS + 1 or lines[-1] != b"":
                faults.append(f"{name}: {len(lines) - 1} CR LF lines, not {2 * CONTROLS}")
            elif any(b"\r" in line or b"\n" in line for line in lines):
                faults.append(f"{name}: a lone CR or LF")
            elif any(lines[CONTROLS:2 * CONTROLS]):
                faults.append(f"{name}: reserved lines not empty")
    return faults


def run_session(index, bin_dir, seed, timeout, scratch):
    rng = random.Random(f"{seed}:{index}")
    home_name = rng.choice(["demo", "demo", "crowd", "edges"])
    program = rng.choice(["zarno", "zrngui"])
    runs = rng.randint(1, 3) if program == "zarno" else 1
    events = session_events(rng, hot_spots(HOMES[home_name]), runs)
    home = tempfile.mkdtemp(prefix="zrn-soak-", dir=scratch)
    try:
        for part in ("scripts", "icons"):
            if os.path.isdir(os.path.join(HOMES[home_name], part)):
                shutil.copytree(os.path.join(HOMES[home_name], part), os.path.join(home, part))
        with open(os.path.join(home, "events.txt"), "w", encoding="latin-1") as out:
            out.write(events)
        environment = dict(os.environ, ZRN_VIDEO="headless", ZRN_EVENTS="events.txt",
                           ASAN_OPTIONS="abort_on_error=1:detect_leaks=1",
                           UBSAN_OPTIONS="print_stacktrace=1:abort_on_error=1")
        environment.pop("ZRN_RUN", None)
        arguments = [os.path.join(bin_dir, program)] + (["/DEV"] if program == "zrngui" else [])
        process = subprocess.Popen(arguments, cwd=home, env=environment,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                   start_new_session=True)
        outcome, detail = "ok", ""
        try:
            _, errors = process.communicate(timeout=timeout)
        except subprocess.TimeoutExpired:
            os.killpg(process.pid, signal.SIGKILL)
            _, errors = process.communicate()
            outcome, detail = "hang", f"still running after {timeout} s"
        errors = errors.decode("latin-1")
        status = process.returncode
        if outcome == "ok":
            expected = {0, 3} if program == "zrngui" else {0, 1}
            if status not in expected or any(sign in errors for sign in CRASH_SIGNS):
                outcome, detail = "crash", f"status {status}"
            else:
                faults = state_file_faults(os.path.join(home, "cache"))
                if faults:
                    outcome, detail = "bad", "; ".join(faults)
        if outcome != "ok":
            kept = os.path.join(bin_dir, "..", "soak-failures", str(index))
            shutil.rmtree(kept, ignore_errors=True)
            shutil.copytree(home, kept, symlinks=True)
            with open(os.path.join(kept, "stderr.txt"), "w", encoding="latin-1") as out:
                out.write(errors)
            detail += f" ({program} in {home_name}; kept in {os.path.abspath(kept)})"
        return outcome, status, detail
    finally:
        shutil.rmtree(home, ignore_errors=True)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: soak.py BIN_DIR")
    bin_dir = os.path.abspath(sys.argv[1])
    sessions = whole_number("SOAK_SESSIONS", 1000)
    jobs = whole_number("SOAK_JOBS", min(8, max(1, (os.cpu_count() or 2) // 2)))
    timeout = whole_number("SOAK_TIMEOUT", 120)
    seed = os.environ.get("SOAK_SEED") or str(random.randrange(1 << 32))
    scratch = "/dev/shm" if os.access("/dev/shm", os.W_OK) else None
    counts = {"crash": 0, "hang": 0, "bad": 0}
    started = time.monotonic()
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        futures = {pool.submit(run_session, i, bin_dir, seed, timeout, scratch): i
                   for i in range(sessions)}
        for future in concurrent.futures.as_completed(futures):
            outcome, status, detail = future.result()
            if outcome != "ok":
                counts[outcome] += 1
                print(f"soak: session {futures[future]} (seed {seed}): {outcome}, {detail}",
                      flush=True)
    seconds = time.monotonic() - started
    print(f"soak: seed {seed}, {jobs} at once, {seconds:.0f} s, "
          f"{sessions / seconds:.1f} sessions a second")
    print(f"soak: {sessions} sessions, {counts['crash']} crashes, {counts['hang']} hangs, "
          f"{counts['bad']} bad state files")
    return 0 if not any(counts.values()) else 1


if __name__ == "__main__":
    sys.exit(main())
