#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""make install's tree, run from where it was put: the programs find each
other there, homes are made from the installed demo, and the manual pages
and the desktop entry are sound. Usage: test_install.py BUILD-DIR"""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

BUILD = os.path.abspath(sys.argv.pop(1)) if len(sys.argv) > 1 else None
SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
# What a run writes into a home, from the one list the programs keep.
with open(os.path.join(SOURCE, "platform/host/HomeOutputs.h")) as list_file:
    HOME_OUTPUTS = re.findall(r'"([^"]+)"', re.search(r"kHomeOutputs = \{([^}]*)\}",
                                                      list_file.read()).group(1))
PREFIX = "/usr/local"
VERSION_LINE = "{} (The Zarno GUI) 0.9.4\n"
# Leave the system from the task manager once the splash is dismissed.
LEAVE = "+10 key F10\n+5 key E\n+5 key Y\n"


def rgb_pixels(png, expect_size=None):
    """A PNG's pixels as 8-bit red, green, blue bytes, row by row."""
    if expect_size:
        size = subprocess.run(["identify", "-format", "%wx%h", png], capture_output=True,
                              text=True, check=True).stdout
        assert size == "{0}x{0}".format(expect_size), (png, size)
    return subprocess.run(["convert", png, "-depth", "8", "rgb:-"], capture_output=True,
                          check=True).stdout


def run(argv, cwd, env=None, stdin=subprocess.DEVNULL):
    # No HOME of the machine's: a test never makes a home outside its own.
    full = {k: v for k, v in os.environ.items() if not k.startswith(("ZRN_", "XDG_", "HOME"))}
    full.update({"ZRN_VIDEO": "headless"})
    full.update(env or {})
    return subprocess.run(argv, cwd=cwd, env=full, stdin=stdin, capture_output=True, text=True,
                          errors="replace", timeout=120)


class Installed(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.mkdtemp(prefix="zrn-install-")
        cls.destdir = os.path.join(cls.scratch, "dest")
        result = subprocess.run(["cmake", "--install", BUILD, "--prefix", PREFIX],
                                env=dict(os.environ, DESTDIR=cls.destdir), capture_output=True,
                                text=True)
        assert result.returncode == 0, result.stderr
        cls.root = cls.destdir + PREFIX
        cls.manifest = os.path.join(BUILD, "install_manifest.txt")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.scratch, ignore_errors=True)

    def path(self, relative):
        return os.path.join(self.root, relative)

    def program(self, name):
        return self.path("bin/" + name)

    def new_dir(self):
        return tempfile.mkdtemp(dir=self.scratch)

    def events(self, text):
        path = os.path.join(self.new_dir(), "events")
        with open(path, "w") as f:
            f.write(text)
        return path

    def test_layout_is_the_one_the_launcher_expects(self):
        for relative in ["bin/zarno", "bin/zrncheck", "bin/zrnicon", "lib/zarno/zrngui",
                         "lib/zarno/zrnwindow.so", "share/zarno/demo/scripts/shell/autorun.zsf",
                         "share/zarno/demo/icons/zarno.icn", "share/zarno/examples/README.md",
                         "share/icons/hicolor/scalable/apps/zarno.svg",
                         "share/doc/zarno/docs/scripting.md", "share/doc/zarno/README.md",
                         "share/doc/zarno/docs/README.md", "share/doc/zarno/docs/examples/README.md",
                         "share/doc/zarno/copyright", "share/man/man1/zarno.1.gz",
                         "share/man/man1/zrngui.1.gz", "share/man/man1/zrncheck.1.gz",
                         "share/man/man1/zrnicon.1.gz", "share/applications/zarno.desktop"]:
            self.assertTrue(os.path.isfile(self.path(relative)), relative)
        self.assertFalse(os.path.exists(self.path("bin/zrngui")), "the shell is not on PATH")
        self.assertEqual(HOME_OUTPUTS, ["cache", "captures", "data"])
        for left_out in HOME_OUTPUTS:
            self.assertFalse(os.path.exists(self.path("share/zarno/demo/" + left_out)))

    def test_window_module_exports_its_entry_alone(self):
        exported = subprocess.run(["nm", "-D", "--defined-only", "--format=posix",
                                   self.path("lib/zarno/zrnwindow.so")],
                                  capture_output=True, text=True, check=True).stdout
        self.assertEqual([line.split()[0] for line in exported.splitlines()], ["ZrnOpenWindow"])

    def test_the_package_version_is_the_programs_own(self):
        with open(os.path.join(SOURCE, "debian/changelog")) as f:
            packaged = re.match(r"zarno \(([^)]+)\)", f.readline()).group(1)
        with open(os.path.join(SOURCE, "state/State.h")) as f:
            own = re.search(r'kVersion = "([^"]+)"', f.read()).group(1)
        self.assertEqual(packaged, own)

    def test_every_link_of_the_installed_documents_works(self):
        checked = 0
        for directory, _, files in os.walk(self.root, followlinks=True):
            for name in (n for n in files if n.endswith(".md")):
                document = os.path.join(directory, name)
                with open(document, encoding="utf-8") as f:
                    text = re.sub(r"```.*?```", "", f.read(), flags=re.S)
                for target in re.findall(r"\]\(([^)\s]+)\)", text):
                    if re.match(r"[a-z]+:", target) or target.startswith("#"):
                        continue
                    checked += 1
                    # Resolved as the system does, through the links on the way.
                    where = os.path.realpath(os.path.join(os.path.realpath(directory),
                                                          target.split("#")[0]))
                    self.assertTrue(os.path.exists(where), "{} links to {}".format(
                        os.path.relpath(document, self.root), target))
        self.assertGreater(checked, 50)

    def test_task_manager_names_the_installed_manual(self):
        home = self.new_dir()
        made = run([self.program("zarno"), "--new-home", home], self.scratch)
        self.assertEqual(made.returncode, 0, made.stderr)
        events = self.events("key Enter\n+10 key F10\n+5 dump {}/d.json\n+5 key E\n+5 key Y\n"
                             .format(home))
        result = run([self.program("zarno")], home, {"ZRN_EVENTS": events})
        self.assertEqual(result.returncode, 0, result.stderr)
        with open(os.path.join(home, "d.json")) as f:
            rows = json.load(f)["text_rows"]
        header = rows[1].strip()
        self.assertEqual(header, self.path("share/doc/zarno/"))
        start = rows[1].index(header)
        self.assertEqual(rows[2].rstrip(), " " * (start - 1) + "-" * (len(header) + 2),
                         "underlined one column past it on either side")
        self.assertTrue(os.path.isfile(os.path.join(header, "docs/scripting.md")))

    def test_help_and_version_start_nothing(self):
        for name in ["zarno", "zrncheck", "zrnicon"]:
            for option, expected in [("--help", "usage: " + name), ("--version", None)]:
                with self.subTest(program=name, option=option):
                    here = self.new_dir()
                    result = run([self.program(name), option], here)
                    self.assertEqual(result.returncode, 0, result.stderr)
                    if expected:
                        self.assertTrue(result.stdout.startswith(expected), result.stdout)
                    else:
                        self.assertEqual(result.stdout, VERSION_LINE.format(name))
                    self.assertEqual(result.stderr, "")
                    self.assertEqual(os.listdir(here), [], "no cache, nothing made")

    def test_launcher_refuses_what_it_does_not_know(self):
        for argv in [["--hlep"], ["--new-home"], ["--version", "extra"]]:
            with self.subTest(argv=argv):
                here = self.new_dir()
                result = run([self.program("zarno")] + argv, here)
                self.assertEqual(result.returncode, 2)
                self.assertIn("zarno --help", result.stderr)
                self.assertEqual(os.listdir(here), [])

    def test_shell_keeps_its_command_line(self):
        for argv in [["--help"], ["--version"], []]:
            with self.subTest(argv=argv):
                here = self.new_dir()
                result = run([self.path("lib/zarno/zrngui")] + argv, here)
                self.assertIn("should not be started directly", result.stdout + result.stderr)
                self.assertNotIn("usage", result.stdout + result.stderr)
                self.assertEqual(os.listdir(here), [])

    def test_new_home_runs_the_demo_from_the_installed_files(self):
        home = os.path.join(self.new_dir(), "deeper", "it's z")
        made = run([self.program("zarno"), "--new-home", home], self.scratch)
        self.assertEqual(made.returncode, 0, made.stderr)
        # The line it shows works when pasted into a shell.
        shown = made.stdout.splitlines()[-1].replace("&& zarno", "&& pwd")
        pasted = subprocess.run(["sh", "-c", shown], capture_output=True, text=True)
        self.assertEqual(pasted.stdout, home + "\n", shown)
        self.assertTrue(os.path.isfile(os.path.join(home, "scripts/welcome.zsf")))
        events = self.events("key Enter\n+10 dump " + home + "/d.json\n" + LEAVE)
        result = run([self.program("zarno")], home, {"ZRN_EVENTS": events})
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stderr, "", "a home: no word on the demo")
        with open(os.path.join(home, "d.json")) as f:
            self.assertIn('"file": "SCRIPTS\\\\welcome.zsf"', f.read())

        again = run([self.program("zarno"), "--new-home", home], self.scratch)
        self.assertEqual(again.returncode, 1)
        self.assertIn("is not empty", again.stderr)
        self.assertTrue(os.path.isfile(os.path.join(home, "d.json")), "left untouched")

    def test_no_home_here_says_where_the_demo_is_then_starts_the_system(self):
        here = self.new_dir()
        events = self.events("key Enter\n+10 key Enter\n+10 dump " + here + "/d.json\n" + LEAVE)
        result = run([self.program("zarno")], here, {"ZRN_EVENTS": events})
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn(self.path("share/zarno/demo"), result.stderr)
        self.assertIn("zarno --new-home DIR", result.stderr)
        self.assertTrue(os.path.isfile(os.path.join(here, "d.json")), "the shell ran")

    def test_own_home_is_made_once_from_the_demo(self):
        base = self.new_dir()
        cases = [({"XDG_DATA_HOME": base + "/xdg"}, base + "/xdg/zarno"),
                 ({"HOME": base + "/user"}, base + "/user/.local/share/zarno"),
                 ({"HOME": base + "/rel", "XDG_DATA_HOME": "relative"},
                  base + "/rel/.local/share/zarno")]
        for env, home in cases:
            with self.subTest(env=env):
                for start in (1, 2):
                    dump = "{}/dump{}.json".format(base, start)
                    events = self.events("key Enter\n+10 dump " + dump + "\n" + LEAVE)
                    result = run([self.program("zarno"), "--own-home"], base,
                                 dict(env, ZRN_EVENTS=events))
                    self.assertEqual(result.returncode, 0, result.stderr)
                    self.assertEqual("made your home" in result.stderr, start == 1, result.stderr)
                    with open(dump) as f:
                        self.assertIn('"home": "' + home + '\\\\"', f.read())
                    if start == 1:
                        # What the user changes in their home stays theirs.
                        with open(os.path.join(home, "scripts/welcome.zsf"), "a") as f:
                            f.write("' mine\r\n")
                with open(os.path.join(home, "scripts/welcome.zsf")) as f:
                    self.assertTrue(f.read().endswith("' mine\n"))
        result = run([self.program("zarno"), "--own-home"], base, {"HOME": ""})
        self.assertEqual(result.returncode, 1)
        self.assertIn("neither XDG_DATA_HOME nor HOME", result.stderr)

    def test_manual_pages_lint_clean(self):
        for name in ["zarno", "zrngui", "zrncheck", "zrnicon"]:
            with self.subTest(page=name):
                page = self.path("share/man/man1/{}.1.gz".format(name))
                shown = subprocess.run(["man", "--warnings", "-l", page], capture_output=True,
                                       text=True, env=dict(os.environ, MANWIDTH="80"))
                self.assertEqual(shown.stderr, "")
                for heading in ["NAME", "SYNOPSIS", "EXIT STATUS", "SEE ALSO"]:
                    self.assertIn("\n" + heading + "\n", shown.stdout)
                lint = subprocess.run(["mandoc", "-T", "lint", "-W", "warning", page],
                                      capture_output=True, text=True)
                self.assertEqual(lint.returncode, 0, lint.stdout + lint.stderr)
                self.assertEqual(lint.stdout + lint.stderr, "")
                # The places it names are the installed ones, never a placeholder.
                self.assertNotIn("PREFIX", shown.stdout)
                for place in re.findall(r"(/\S*share/doc/zarno/[^\s,)]*?)\.?(?:[\s,)]|$)",
                                        shown.stdout):
                    self.assertTrue(os.path.exists(self.destdir + place), place)

    def test_manual_pages_tell_every_option_and_setting(self):
        # A new option or setting that its page does not tell is a page left behind.
        source = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
        with open(os.path.join(source, "README.md")) as f:
            settings = set(re.findall(r"^\| `(ZRN_[A-Z]+)` \|", f.read(), re.M))
        self.assertIn("ZRN_VIDEO", settings)
        for name in ["zarno", "zrncheck", "zrnicon"]:
            with self.subTest(page=name):
                page = self.path("share/man/man1/{}.1.gz".format(name))
                shown = subprocess.run(["man", "-l", page], capture_output=True, text=True,
                                       env=dict(os.environ, MANWIDTH="200")).stdout
                shown = shown.replace("\u2010", "-")
                usage = run([self.program(name), "--help"], self.new_dir()).stdout
                for option in set(re.findall(r"(?<![\w-])(--?[a-z][a-z-]*)", usage)):
                    self.assertIn(option, shown, "--help names it")
                if name == "zarno":
                    for setting in settings:
                        self.assertIn(setting, shown, "README's environment table names it")

    def test_desktop_entry_validates_and_names_what_is_installed(self):
        entry = self.path("share/applications/zarno.desktop")
        result = subprocess.run(["desktop-file-validate", entry], capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertEqual(result.stdout + result.stderr, "")
        with open(entry) as f:
            fields = dict(line.rstrip("\n").split("=", 1) for line in f if "=" in line)
        self.assertEqual(fields["Exec"].split()[0], "zarno")
        self.assertTrue(os.path.isfile(self.program(fields["Exec"].split()[0])))
        # The shell's window is what the desktop sees (the window tests read its class).
        self.assertEqual(fields["StartupWMClass"], "zrngui")
        self.assertTrue(os.path.isfile(self.path("lib/zarno/" + fields["StartupWMClass"])))
        self.assertEqual(fields["Icon"], "zarno")

    def test_icons_are_the_pixel_icon_at_every_size(self):
        source = rgb_pixels(os.path.join(SOURCE, "demo/icons/zarno.png"))
        side = 31
        self.assertEqual(len(source), side * side * 3)
        for size in [16, 32, 48, 64, 128, 256]:
            with self.subTest(size=size):
                icon = self.path("share/icons/hicolor/{0}x{0}/apps/zarno.png".format(size))
                pixels = rgb_pixels(icon, expect_size=size)
                for y in range(size):
                    for x in range(size):
                        at = 3 * ((y * side // size) * side + x * side // size)
                        self.assertEqual(pixels[3 * (y * size + x):3 * (y * size + x) + 3],
                                         source[at:at + 3], (x, y))
        with open(self.path("share/icons/hicolor/scalable/apps/zarno.svg")) as f:
            svg = f.read()
        self.assertIn('viewBox="0 0 31 31"', svg)
        drawn = {}
        for x, y, width, height, colour in re.findall(
                r'<rect x="(\d+)" y="(\d+)" width="(\d+)" height="(\d+)" fill="#(\w{6})"/>', svg):
            for dy in range(int(height)):
                for dx in range(int(width)):
                    drawn[(int(x) + dx, int(y) + dy)] = bytes.fromhex(colour)
        for y in range(side):
            for x in range(side):
                at = 3 * (y * side + x)
                self.assertEqual(drawn.get((x, y)), source[at:at + 3], (x, y))

    def test_appstream_metadata_validates_and_names_what_is_installed(self):
        metainfo = self.path("share/metainfo/invalid.zarno_gui.zarno.metainfo.xml")
        result = subprocess.run(["appstreamcli", "validate", "--pedantic", "--no-net", metainfo],
                                capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        with open(metainfo) as f:
            text = f.read()
        self.assertIn("<id>invalid.zarno_gui.zarno</id>", text, "named as its id")
        launchable = re.search(r'<launchable type="desktop-id">([^<]+)<', text).group(1)
        self.assertTrue(os.path.isfile(self.path("share/applications/" + launchable)))
        shots = re.findall(r"<image[^>]*>[^<]*/pictures/([^<]+)</image>", text)
        self.assertEqual(len(shots), 2)
        for shot in shots:
            self.assertTrue(os.path.isfile(self.path("share/doc/zarno/docs/pictures/" + shot)), shot)
        with open(os.path.join(SOURCE, "state/State.h")) as f:
            version = re.search(r'kVersion = "([^"]+)"', f.read()).group(1)
        self.assertIn('<release version="{}"'.format(version), text)

    def test_uninstall_removes_every_file_and_our_folders(self):
        # Last: it takes the installed tree away.
        source = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
        result = subprocess.run(["cmake", "-DMANIFEST=" + self.manifest, "-P",
                                 os.path.join(source, "packaging/Uninstall.cmake")],
                                env=dict(os.environ, DESTDIR=self.destdir), capture_output=True,
                                text=True)
        self.assertEqual(result.returncode, 0, result.stderr)
        left = [os.path.join(d, f) for d, _, files in os.walk(self.destdir) for f in files]
        self.assertEqual(left, [])
        for ours in ["lib/zarno", "share/zarno", "share/doc/zarno"]:
            self.assertFalse(os.path.exists(self.path(ours)), ours)
        self.assertTrue(os.path.isdir(self.path("share/man/man1")), "not ours to remove")


def load_tests(loader, tests, pattern):
    # The uninstall runs last, after every test that uses the tree.
    names = sorted(loader.getTestCaseNames(Installed), key=lambda n: "uninstall" in n)
    return unittest.TestSuite(Installed(n) for n in names)


if __name__ == "__main__":
    unittest.main(verbosity=1)
