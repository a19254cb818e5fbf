#!/usr/bin/env python3
"""scripts/check-includes on the small tree of fixtures/includes: the tree as it
is passes, and each change of the table below breaks it with its message."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "..", "..", "scripts", "check-includes")
FIXTURE = os.path.join(HERE, "fixtures", "includes")

# (what the change is, file, line added at its top, a line of the report)
BREAKING = [
    ("a folder includes one above it (allowed only to hook.cpp)", "lib/source/low/value.h",
     '#include "high/top.h"',
     'lib/source/low/value.h:1: "high/top.h": lib/source/low may not include lib/source/high'),
    ("the bottom folder includes a library", "base/types.h", '#include "low/value.h"',
     'base/types.h:1: "low/value.h": base may not include lib/source/low'),
    ("the exception's file includes another header of that folder", "lib/source/low/hook.cpp",
     '#include "high/local.h"',
     'lib/source/low/hook.cpp:1: "high/local.h": lib/source/low may not include lib/source/high'),
    ("a header written through the wrong include root", "lib/source/high/top.cpp",
     '#include "lib/source/low/value.h"',
     'lib/source/high/top.cpp:1: "lib/source/low/value.h" is written as "low/value.h"'),
    ("a relative path that leaves the folder", "lib/source/low/value.h", '#include "../high/top.h"',
     "lib/source/low may not include lib/source/high"),
]


class CheckIncludes(unittest.TestCase):
    def setUp(self):
        self.tree = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.tree)
        self.fresh_tree()

    def fresh_tree(self):
        shutil.copytree(FIXTURE, self.tree, dirs_exist_ok=True)

    def run_script(self):
        return subprocess.run(
            [sys.executable, SCRIPT, "--root", self.tree, "--rules", os.path.join(self.tree, "rules.md")],
            capture_output=True, text=True)

    def edit(self, path, change):
        path = os.path.join(self.tree, path)
        text = ""
        if os.path.exists(path):
            with open(path, encoding="utf-8") as f:
                text = f.read()
        with open(path, "w", encoding="utf-8") as f:
            f.write(change(text))

    def test_the_fixture_tree_keeps_its_table(self):
        result = self.run_script()
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stderr, "")

    def test_a_forbidden_include_fails(self):
        for what, path, line, message in BREAKING:
            with self.subTest(what):
                self.fresh_tree()
                self.edit(path, lambda text: line + "\n" + text)
                result = self.run_script()
                self.assertEqual(result.returncode, 1, result.stderr)
                self.assertIn(message, result.stderr)

    def test_an_exception_that_is_no_longer_used_fails(self):
        self.edit("lib/source/low/hook.cpp", lambda text: text.replace('#include "high/top.h"\n', ""))
        result = self.run_script()
        self.assertEqual(result.returncode, 1)
        self.assertIn("lib/source/low/hook.cpp: the table allows it to include lib/source/high/top.h",
                      result.stderr)

    def test_a_folder_without_a_row_fails(self):
        os.makedirs(os.path.join(self.tree, "lib/source/extra"))
        self.edit("lib/source/extra/new.h", lambda text: "#pragma once\n")
        result = self.run_script()
        self.assertEqual(result.returncode, 1)
        self.assertIn("lib/source/extra/new.h: its folder has no row in the table", result.stderr)

    def test_a_table_naming_an_unknown_folder_is_refused(self):
        self.edit("rules.md", lambda text: text.replace("| `base` | nothing |", "| `base` | `elsewhere` |"))
        result = self.run_script()
        self.assertEqual(result.returncode, 2)
        self.assertIn("base may include elsewhere, which is no folder of the table", result.stderr)


if __name__ == "__main__":
    unittest.main()
