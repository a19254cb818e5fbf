#!/usr/bin/env python3
"""scripts/run and what it is made of, when nothing or little changed: its
output is the table of its phases (the build's lines go to a log that is
printed only when the build fails), the compiler cache's line counts only what
its phases compiled, scripts/build leaves a tree configured with its options
to the build tool, and scripts/install-deps asks dpkg once."""

import os
import shutil
import stat
import subprocess
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPTS = os.path.join(HERE, "..", "..", "scripts")


def environment(**settings):
    """This process's environment without the phase table and cache log of a
    script that runs the tests (scripts/run-tests), which the scripts under
    test would otherwise note into, and with the settings."""
    kept = {k: v for k, v in os.environ.items() if k not in ("QM_PHASE_LOG", "CCACHE_STATSLOG")}
    return dict(kept, **settings)


def write_script(path, text):
    with open(path, "w") as f:
        f.write(text)
    os.chmod(path, 0o755)


def copy_scripts(root, *names):
    """A checkout of its own holding copies of the named scripts."""
    os.makedirs(os.path.join(root, "scripts"), exist_ok=True)
    for name in names:
        shutil.copy(os.path.join(SCRIPTS, name), os.path.join(root, "scripts", name))


class Scratch(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.root)


# Stand-ins for the steps of scripts/run: the build notes its phase as the
# real one does and prints a line per step (BUILD_FAILS: then fails); the
# run step prints the line of a headless run.
BUILD = """#!/usr/bin/env bash
source "$(dirname "$0")/phases.sh"
steps() { for i in $(seq 1 394); do echo "[$i/394] Building step $i"; done; return ${BUILD_FAILS:-0}; }
phase build-release steps
status=$?
phase_report
exit $status
"""
RUN_EXAMPLE = """#!/usr/bin/env bash
echo "scripts/run: the screenshot is $1/example/quillomard-example.png"
"""


class Run(Scratch):
    def setUp(self):
        super().setUp()
        copy_scripts(self.root, "run", "phases.sh")
        scripts = os.path.join(self.root, "scripts")
        write_script(os.path.join(scripts, "install-deps"), "#!/bin/sh\n")
        write_script(os.path.join(scripts, "build"), BUILD)
        write_script(os.path.join(scripts, "run-example"), RUN_EXAMPLE)

    def run_script(self, **settings):
        return subprocess.run([os.path.join(self.root, "scripts", "run")], capture_output=True,
                              text=True, env=environment(**settings))

    def test_the_output_is_a_line_per_phase_and_the_build_log_shows_only_on_failure(self):
        result = self.run_script()
        self.assertEqual(result.returncode, 0, result.stderr)
        lines = result.stdout.splitlines()
        self.assertEqual(lines[0], "=== time by phase (wall and processor seconds) ===")
        self.assertEqual([line.split()[0] for line in lines[2:5]],
                         ["install", "build-release", "total"])
        self.assertEqual(lines[5:], ["scripts/run: the screenshot is %s/example/quillomard-example.png"
                                     % os.path.join(self.root, "build", "release")])
        self.assertNotIn("Building step", result.stdout + result.stderr)
        with open(os.path.join(self.root, "build", "run-build.log")) as f:
            self.assertIn("[394/394] Building step 394", f.read())

        failed = self.run_script(BUILD_FAILS="1")
        self.assertNotEqual(failed.returncode, 0)
        self.assertIn("[394/394] Building step 394", failed.stdout)
        self.assertIn("(failed)", failed.stdout)
        self.assertNotIn("scripts/run: the screenshot", failed.stdout)


@unittest.skipUnless(shutil.which("ccache") and shutil.which("g++"), "no ccache or g++")
class CacheLine(Scratch):
    def test_only_what_the_phases_compiled_is_counted(self):
        copy_scripts(self.root, "phases.sh")
        for name in ("mine.cpp", "other.cpp"):
            with open(os.path.join(self.root, name), "w") as f:
                f.write("int %s() { return 1; }\n" % name[:-4])
        # The phases compile one source twice (a miss, then a hit); meanwhile
        # a build outside them (another checkout's) compiles into the same
        # cache.
        script = """
source scripts/phases.sh
phase nothing true
phase_report
phase first ccache g++ -c mine.cpp -o mine.o
env -u CCACHE_STATSLOG ccache g++ -c other.cpp -o other.o
phase second ccache g++ -c mine.cpp -o mine.o
phase_report
"""
        # A cache of its own that works, whatever the caller asked of the
        # caller's cache (a cold-cache run sets CCACHE_DISABLE).
        env = environment(CCACHE_DIR=os.path.join(self.root, "cache"))
        for name in ("CCACHE_DISABLE", "CCACHE_READONLY", "CCACHE_RECACHE"):
            env.pop(name, None)
        result = subprocess.run(["bash", "-c", script], cwd=self.root, capture_output=True,
                                text=True, env=env)
        self.assertEqual(result.returncode, 0, result.stderr)
        reports = result.stdout.split("=== time by phase")
        # Nothing compiled, no cache line.
        self.assertNotIn("compiler cache", reports[1])
        self.assertIn("compiler cache: 1 hits, 1 misses (50 % hits)\n", reports[2])


@unittest.skipUnless(shutil.which("cmake") and shutil.which("ninja"), "no cmake or ninja")
class Build(Scratch):
    def test_a_tree_configured_with_the_variants_options_is_not_configured_again(self):
        copy_scripts(self.root, "build", "phases.sh")
        configured = os.path.join(self.root, "configured")
        with open(os.path.join(self.root, "CMakeLists.txt"), "w") as f:
            f.write("cmake_minimum_required(VERSION 3.20)\nproject(Tiny LANGUAGES NONE)\n"
                    'file(APPEND "%s" "configured\\n")\n'
                    "add_custom_target(example_run ALL)\n" % configured)

        def build():
            result = subprocess.run([os.path.join(self.root, "scripts", "build"), "release"],
                                    capture_output=True, text=True, env=environment())
            self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
            with open(configured) as f:
                return len(f.read().splitlines())

        self.assertEqual(build(), 1)
        self.assertEqual(build(), 1)
        # A tree configured otherwise is configured with the variant's options.
        subprocess.run(["cmake", "-S", self.root, "-B", os.path.join(self.root, "build", "release"),
                        "-DCMAKE_BUILD_TYPE=Debug"], capture_output=True, check=True)
        self.assertEqual(build(), 3)
        self.assertEqual(build(), 3)
        # A change to a CMakeLists.txt still reaches the build: the build tool
        # configures again by itself.
        with open(os.path.join(self.root, "CMakeLists.txt"), "a") as f:
            f.write("# changed\n")
        self.assertEqual(build(), 4)


class InstallDeps(Scratch):
    def test_installed_packages_are_told_from_missing_ones_in_one_question(self):
        copy_scripts(self.root, "install-deps")
        with open(os.path.join(self.root, "scripts", "packages.txt"), "w") as f:
            f.write("# comment\nthere\n\nheld\nremoved\nunknown\n")
        bin_dir = os.path.join(self.root, "bin")
        os.mkdir(bin_dir)
        calls = os.path.join(self.root, "calls")
        # dpkg-query knows three of the packages: installed, installed and
        # held, and removed with its configuration files left.
        write_script(os.path.join(bin_dir, "dpkg-query"), """#!/bin/sh
echo "dpkg-query $*" >> %s
echo "ii  there"
echo "hi  held"
echo "rc  removed"
echo "dpkg-query: no packages found matching unknown" >&2
exit 1
""" % calls)
        write_script(os.path.join(bin_dir, "apt-get"), '#!/bin/sh\necho "apt-get $*" >> %s\n' % calls)
        write_script(os.path.join(bin_dir, "id"), "#!/bin/sh\necho 0\n")
        result = subprocess.run([os.path.join(self.root, "scripts", "install-deps")],
                                capture_output=True, text=True,
                                env=environment(PATH=bin_dir + ":" + os.environ["PATH"]))
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stdout, "Installing missing packages: removed unknown\n")
        with open(calls) as f:
            called = f.read().splitlines()
        self.assertEqual(len([line for line in called if line.startswith("dpkg-query")]), 1)
        self.assertEqual(called[-1],
                         "apt-get install -y --no-install-recommends removed unknown")


if __name__ == "__main__":
    unittest.main()
