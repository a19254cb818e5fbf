#!/usr/bin/env python3
"""What scripts/run builds, the target example_run, makes every file that
`cmake --install` copies out of the build tree: the README's recipe for an
application author installs after scripts/run alone. Takes the build tree
(Ninja) as its argument."""

import os
import re
import shlex
import subprocess
import sys
import unittest

BUILD = os.path.abspath(sys.argv.pop(1)) if len(sys.argv) > 1 else None

# A file the install rules copy: `file(INSTALL ... TYPE <kind> FILES "<path>")`.
INSTALLED = re.compile(
    r'file\(INSTALL DESTINATION "[^"]*" TYPE (?:EXECUTABLE|MODULE|SHARED_LIBRARY|STATIC_LIBRARY)'
    r' FILES "([^"]+)"')


def installed_build_files(build):
    files = set()
    for folder, _, names in os.walk(build):
        if "cmake_install.cmake" in names:
            with open(os.path.join(folder, "cmake_install.cmake"), encoding="utf-8") as f:
                files.update(path for path in INSTALLED.findall(f.read())
                             if path.startswith(build + os.sep))
    return files


def built_files(build, target):
    """The files the target's link steps write (their -o arguments)."""
    commands = subprocess.run(["ninja", "-C", build, "-t", "commands", target],
                              capture_output=True, text=True, check=True).stdout
    files = set()
    for line in commands.splitlines():
        words = shlex.split(line)
        for i, word in enumerate(words[:-1]):
            if word == "-o" and not words[i + 1].endswith(".o"):
                files.add(os.path.normpath(os.path.join(build, words[i + 1])))
    return files


@unittest.skipUnless(BUILD and os.path.exists(os.path.join(BUILD or "", "build.ninja")),
                     "needs a Ninja build tree")
class ExampleRunBuildsTheInstall(unittest.TestCase):
    def test_every_installed_file_of_the_build_tree_is_built_by_the_run(self):
        installed = installed_build_files(BUILD)
        # The kernel, the libraries, the plug-ins and the tools at least.
        self.assertGreaterEqual(len(installed), 12, sorted(installed))
        missing = installed - built_files(BUILD, "example_run")
        self.assertEqual(sorted(missing), [])


if __name__ == "__main__":
    unittest.main()
