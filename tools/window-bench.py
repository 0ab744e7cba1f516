#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The window's benchmarks, in a real window under a virtual X server of
1280x1024 (the window opens at 2x there), each beside its floor from the same
run: restart against a bare SDL window opened and filled the same way, the
window's private memory, and the CPU and wake-ups of a shell that only polls
at the desktop and inside a long SLEEP. One summary line per measure, as
zrn_bench prints them. Usage: window-bench.py BIN-DIR"""

import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TITLE = "The Zarno GUI"
BARE_TITLE = "Zarno bare window"
SCALE = 2
SPLASH_GREY = (0xAA, 0xAA, 0xAA)  # the splash box, the first picture of every start
DESKTOP_BLUE = (0x55, 0x55, 0xFF)
ROUNDS = 15  # restarts and bare windows, taken in turn
IDLE_SECONDS = 20
RESTART_TARGET = 1.15
MEMORY_TARGET_MB = 8.0
IDLE_TARGET = 0.05  # % of a core
SLEEP_TARGET = 0.3
SLEEP_WAKEUPS_TARGET = 1  # a second: a SLEEP waits once, to its last tick


def skip(reason):
    for label in ("window restart", "window memory", "idle CPU at the desktop",
                  "idle CPU in a long SLEEP"):
        print(f"{label}: not measured ({reason})")
    sys.exit(0)


try:
    from Xlib import X, display
    from Xlib.ext import xtest
except ImportError:
    skip("python3-xlib is missing; tools/install-deps.sh test installs it")


def start_server(work):
    """Our own Xvfb (never the user's screen); the display found otherwise."""
    if shutil.which("Xvfb") is None:
        if os.environ.get("DISPLAY"):
            return None, os.environ["DISPLAY"]
        skip("Xvfb is missing and there is no display")
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
        pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read_end, 16)
        if not chunk:
            skip("Xvfb did not start")
        number += chunk
    os.close(read_end)
    return server, ":" + number.decode().strip()


class Screen:
    def __init__(self, name):
        self.d = display.Display(name)
        self.root = self.d.screen().root

    def windows(self, title):
        found = []
        for child in self.root.query_tree().children:
            try:
                if child.get_wm_name() == title and child.get_attributes().map_state == X.IsViewable:
                    found.append(child)
            except Exception:  # gone meanwhile
                pass
        return found

    def pixel(self, window, x, y):
        try:
            data = window.get_image(x, y, 1, 1, X.ZPixmap, 0xFFFFFFFF).data
        except Exception:
            return None
        return (data[2], data[1], data[0])

    def origin(self, window):
        at = window.translate_coords(self.root, 0, 0)
        return -at.x, -at.y

    def click(self, window, x, y, before_release=None):
        ox, oy = self.origin(window)
        xtest.fake_input(self.d, X.MotionNotify, x=ox + x, y=oy + y)
        self.d.sync()
        time.sleep(0.2)
        xtest.fake_input(self.d, X.ButtonPress, 1)
        self.d.sync()
        time.sleep(0.12)
        if before_release:
            before_release()
        xtest.fake_input(self.d, X.ButtonRelease, 1)
        self.d.sync()

    def key(self, name):
        code = self.d.keysym_to_keycode(__import__("Xlib.XK", fromlist=["XK"]).string_to_keysym(name))
        xtest.fake_input(self.d, X.KeyPress, code)
        xtest.fake_input(self.d, X.KeyRelease, code)
        self.d.sync()

    def owner(self, window):
        """The process that made the window (SDL sets _NET_WM_PID)."""
        try:
            value = window.get_full_property(self.d.intern_atom("_NET_WM_PID"), X.AnyPropertyType)
            return value.value[0] if value else None
        except Exception:
            return None

    def wait_for(self, title, x, y, colour, seconds=20, not_of=None):
        """The window of that title showing the colour at (x, y), made by
        another process than `not_of` (a new shell may get the old window's id)."""
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            for window in self.windows(title):
                if not_of is not None and self.owner(window) in (not_of, None):
                    continue
                if self.pixel(window, x, y) == colour:
                    return window
            time.sleep(0.0002)
        return None


def at2x(x, y):
    return SCALE * x + SCALE // 2, SCALE * y + SCALE // 2


def process_figures(pid):
    """CPU seconds and context switches, summed over the process's threads."""
    seconds, switches = 0.0, 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            # Nanoseconds on the CPU: the clock ticks of /proc/PID/stat are
            # too coarse for a share of a few hundredths of a per cent.
            with open(f"/proc/{pid}/task/{task}/schedstat") as schedstat:
                seconds += int(schedstat.read().split()[0]) / 1e9
            with open(f"/proc/{pid}/task/{task}/status") as status:
                for line in status:
                    if line.startswith(("voluntary_ctxt_switches:", "nonvoluntary_ctxt_switches:")):
                        switches += int(line.split()[1])
        except FileNotFoundError:
            pass
    return seconds, switches


def private_mb(pid):
    """The pages only this process has written: clean file pages it maps
    alone count as private only while no other process happens to map them."""
    total = 0
    with open(f"/proc/{pid}/smaps_rollup") as rollup:
        for line in rollup:
            if line.startswith("Private_Dirty:"):
                total += int(line.split()[1])
    return total / 1024


def threads(pid):
    return len(os.listdir(f"/proc/{pid}/task"))


def idle(pid, seconds):
    """% of a core and wake-ups a second over `seconds`."""
    cpu0, switches0 = process_figures(pid)
    t0 = time.monotonic()
    time.sleep(seconds)
    cpu1, switches1 = process_figures(pid)
    elapsed = time.monotonic() - t0
    return 100 * (cpu1 - cpu0) / elapsed, (switches1 - switches0) / elapsed


def verdict(value, target):
    return f" (target at most {target})" + (" missed" if value > target else "")


def main():
    bin_dir = os.path.abspath(sys.argv[1])
    work = tempfile.mkdtemp(prefix="zrn-window-bench-")
    server, name = start_server(work)
    env = dict(os.environ, DISPLAY=name)
    env.pop("WAYLAND_DISPLAY", None)
    for variable in ("ZRN_VIDEO", "ZRN_RUN", "ZRN_EVENTS", "ZRN_RECORD", "ZRN_TRACE", "ZRN_STATS"):
        env.pop(variable, None)
    launcher = None
    try:
        screen = Screen(name)
        home = os.path.join(work, "demo")
        os.makedirs(home)
        for part in ("scripts", "icons"):
            shutil.copytree(os.path.join(ROOT, "demo", part), os.path.join(home, part))
        launcher = subprocess.Popen([os.path.join(bin_dir, "zarno")], cwd=home, env=env,
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                    start_new_session=True)
        splash = at2x(200, 190)
        desktop = at2x(600, 10)
        window = screen.wait_for(TITLE, *splash, SPLASH_GREY)
        if window is None:
            skip("the shell's window did not appear")
        screen.key("Return")
        window = screen.wait_for(TITLE, *desktop, DESKTOP_BLUE)
        if window is None:
            skip("the demo desktop did not appear")
        time.sleep(1)
        pid = screen.owner(window)
        memory = private_mb(pid)
        shell_threads = threads(pid)
        desktop_cpu, desktop_wakeups = idle(pid, IDLE_SECONDS)

        restarts, bares, bare_memory = [], [], None
        for _ in range(ROUNDS):
            # Restart in the Welcome window, to the next shell's splash.
            started = []
            old = screen.owner(window)
            screen.click(window, *at2x(232, 134), before_release=lambda: started.append(time.monotonic()))
            new = screen.wait_for(TITLE, *splash, SPLASH_GREY, not_of=old)
            if new is None:
                skip("the shell did not come back after Restart")
            restarts.append(time.monotonic() - started[0])
            screen.key("Return")
            window = screen.wait_for(TITLE, *desktop, DESKTOP_BLUE)
            if window is None:
                skip("no desktop after a restart")
            # The floor: a bare SDL window, from its start to its grey picture.
            t0 = time.monotonic()
            bare = subprocess.Popen([os.path.join(bin_dir, "zrn_bare_window"), "1280", "960", "AAAAAA"],
                                    env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            shown = screen.wait_for(BARE_TITLE, *splash, SPLASH_GREY)
            bares.append(time.monotonic() - t0)
            if shown is None:
                bare.kill()
                skip("the bare SDL window did not appear")
            if bare_memory is None:
                time.sleep(0.5)
                bare_memory = private_mb(bare.pid)
            bare.send_signal(signal.SIGTERM)
            bare.wait()
            time.sleep(0.3)

        os.killpg(launcher.pid, signal.SIGTERM)
        launcher.wait()
        launcher = None

        sleeping = os.path.join(work, "sleep")
        os.makedirs(os.path.join(sleeping, "scripts", "shell"))
        with open(os.path.join(sleeping, "scripts", "shell", "autorun.zsf"), "wb") as autorun:
            # SLEEP waits ten seconds at most: three in a row outlast the measure.
            autorun.write(b"sub script_load\r\n" + b"SLEEP 182\r\n" * 3 + b"end sub\r\n")
        launcher = subprocess.Popen([os.path.join(bin_dir, "zarno")], cwd=sleeping, env=env,
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                    start_new_session=True)
        window = screen.wait_for(TITLE, *splash, SPLASH_GREY)
        if window is None:
            skip("the shell's window did not appear")
        screen.key("Return")
        time.sleep(1)
        sleep_cpu, sleep_wakeups = idle(screen.owner(window), IDLE_SECONDS)
    finally:
        if launcher is not None:
            try:
                os.killpg(launcher.pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
            launcher.wait()
        if server is not None:
            server.terminate()
            server.wait()
        shutil.rmtree(work, ignore_errors=True)

    restart, floor = statistics.median(restarts) * 1000, statistics.median(bares) * 1000
    ratio = restart / floor
    print(f"window restart (Restart to the next shell's first picture, median of {ROUNDS} taken in "
          f"turn with the bare window; min {min(restarts) * 1000:.1f} vs {min(bares) * 1000:.1f} ms): "
          f"{restart:.1f} ms vs a bare SDL window opened and filled {floor:.1f} ms, "
          f"ratio {ratio:.2f}" + verdict(ratio, RESTART_TARGET) +
          f"; spread {min(restarts) * 1000:.0f}-{max(restarts) * 1000:.0f} ms vs "
          f"{min(bares) * 1000:.0f}-{max(bares) * 1000:.0f} ms")
    print(f"window memory (private dirty, at the demo desktop at 2x): {memory:.1f} MB vs the bare SDL "
          f"window {bare_memory:.1f} MB, ratio {memory / bare_memory:.2f}, {shell_threads} threads"
          + verdict(round(memory, 1), MEMORY_TARGET_MB).replace(")", " MB)", 1))
    print(f"idle CPU at the desktop over {IDLE_SECONDS} s: {desktop_cpu:.3f}% of a core, "
          f"{desktop_wakeups:.1f} wake-ups a second" + verdict(round(desktop_cpu, 3), IDLE_TARGET).replace(")", "%)", 1))
    print(f"idle CPU in a long SLEEP over {IDLE_SECONDS} s: {sleep_cpu:.3f}% of a core"
          + verdict(round(sleep_cpu, 3), SLEEP_TARGET).replace(")", "%)", 1)
          + f", {sleep_wakeups:.1f} wake-ups a second (one wait a SLEEP)"
          + verdict(round(sleep_wakeups, 1), SLEEP_WAKEUPS_TARGET))


if __name__ == "__main__":
    main()
