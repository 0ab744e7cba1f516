#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Runs every fuzz target of a fuzz build for FUZZ_SECONDS each.

Usage: fuzz.py BUILD_DIR. Prints "fuzz NAME: R runs, C crashes" per target
and exits 1 when any target crashed. FUZZ_JOBS targets run at once. New
inputs are kept in BUILD_DIR/corpus, crashes in BUILD_DIR/artifacts.
"""
import concurrent.futures
import os
import re
import subprocess
import sys
import tempfile

TARGETS = ["statement", "script", "icon", "window_state", "event_script", "run_request", "check",
           "expression", "store", "png", "window_placement", "shell", "parse", "round_trip"]
SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "fuzz")
ARTIFACT_PREFIXES = ("crash-", "leak-", "timeout-", "oom-")


def whole_number(name, default):
    text = os.environ.get(name, "") or str(default)
    if not text.isdigit() or int(text) < 1:
        sys.exit(f"fuzz: {name} must be a whole number of at least 1, not '{text}'")
    return int(text)


def scratch_environment():
    # The targets make a file or two per input: memory is much cheaper than disk.
    environment = dict(os.environ)
    if os.access("/dev/shm", os.W_OK):
        environment["TMPDIR"] = "/dev/shm"
    return environment


def run_target(build, name, seconds):
    binary = os.path.join(build, "bin", "fuzz_" + name)
    corpus = os.path.join(build, "corpus", name)
    artifacts = os.path.join(build, "artifacts", name)
    os.makedirs(corpus, exist_ok=True)
    os.makedirs(artifacts, exist_ok=True)
    before = set(os.listdir(artifacts))
    log = os.path.join(build, "fuzz-" + name + ".log")
    with open(log, "w") as output, tempfile.TemporaryDirectory(prefix="zrn-fuzz-run-") as work:
        status = subprocess.call(
            [binary, f"-max_total_time={seconds}", "-timeout=25", "-rss_limit_mb=2048",
             "-print_final_stats=1", f"-dict={os.path.join(SOURCE, name + '.dict')}",
             f"-artifact_prefix={artifacts}/", corpus, os.path.join(SOURCE, "corpus", name)],
            stdout=output, stderr=subprocess.STDOUT, cwd=work, env=scratch_environment())
    with open(log, errors="replace") as output:
        text = output.read()
    runs = re.findall(r"stat::number_of_executed_units:\s*(\d+)", text)
    if not runs:  # a crash ends the run before its statistics
        runs = re.findall(r"^#(\d+)\s", text, re.MULTILINE)
    found = sorted(f for f in set(os.listdir(artifacts)) - before
                   if f.startswith(ARTIFACT_PREFIXES))
    crashes = len(found) or (1 if status != 0 else 0)
    return name, int(runs[-1]) if runs else 0, crashes, found, log


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: fuzz.py BUILD_DIR")
    build = os.path.abspath(sys.argv[1])
    seconds = whole_number("FUZZ_SECONDS", 60)
    jobs = whole_number("FUZZ_JOBS", min(len(TARGETS), max(1, (os.cpu_count() or 2) // 2)))
    failed = False
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        results = [pool.submit(run_target, build, name, seconds) for name in TARGETS]
        for result in results:
            name, runs, crashes, found, log = result.result()
            print(f"fuzz {name}: {runs} runs, {crashes} crashes", flush=True)
            if crashes:
                failed = True
                for artifact in found:
                    print(f"  input: {os.path.join(build, 'artifacts', name, artifact)}")
                print(f"  log: {log}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
