#!/usr/bin/env python3
"""scripts/copy-changed, the step of scripts/run that puts the plug-ins and
libraries into the run folder while a kernel started there may have them
mapped: a file whose content is already there stays as it is, and a changed
one is replaced by a new file renamed over the old, so a process that mapped
the old one goes on reading it."""

import mmap
import os
import shutil
import stat
import subprocess
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "..", "..", "scripts", "copy-changed")


class CopyChanged(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.root)
        self.sources = os.path.join(self.root, "bin")
        self.run_folder = os.path.join(self.root, "run")
        os.mkdir(self.sources)
        os.mkdir(self.run_folder)

    def write_source(self, name, content, mode=0o755):
        path = os.path.join(self.sources, name)
        with open(path, "wb") as f:
            f.write(content)
        os.chmod(path, mode)
        return path

    def copy(self, *names):
        result = subprocess.run(
            [SCRIPT, self.run_folder] + [os.path.join(self.sources, n) for n in names],
            capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stderr)

    def placed(self, name):
        return os.path.join(self.run_folder, name)

    def read_placed(self, name):
        with open(self.placed(name), "rb") as f:
            return f.read()

    def test_a_mapped_file_keeps_its_content_and_an_unchanged_one_is_left_alone(self):
        plugin = b"plug-in, first build " * 512
        rebuilt = b"plug-in, other build " * 512  # the same length: no bus error here
        library = b"library " * 1024
        self.write_source("plugin.so", plugin)
        self.write_source("libshared.so", library, 0o644)
        self.copy("plugin.so", "libshared.so")
        self.assertEqual(self.read_placed("plugin.so"), plugin)
        self.assertEqual(self.read_placed("libshared.so"), library)
        self.assertEqual(stat.S_IMODE(os.stat(self.placed("plugin.so")).st_mode), 0o755)
        self.assertEqual(stat.S_IMODE(os.stat(self.placed("libshared.so")).st_mode), 0o644)

        # A running kernel has both mapped, as the loader maps a plug-in.
        mapped = {}
        for name in ("plugin.so", "libshared.so"):
            with open(self.placed(name), "rb") as f:
                mapped[name] = mmap.mmap(f.fileno(), 0, prot=mmap.PROT_READ)
            self.addCleanup(mapped[name].close)
        before = {name: os.stat(self.placed(name)) for name in mapped}

        self.write_source("plugin.so", rebuilt)
        self.copy("plugin.so", "libshared.so")

        after = {name: os.stat(self.placed(name)) for name in mapped}
        # The unchanged file was not written at all.
        self.assertEqual(after["libshared.so"].st_ino, before["libshared.so"].st_ino)
        self.assertEqual(after["libshared.so"].st_mtime_ns, before["libshared.so"].st_mtime_ns)
        # The changed one is a new file under the old name, with its mode;
        # the mapping still reads the old file, whole.
        self.assertEqual(self.read_placed("plugin.so"), rebuilt)
        self.assertNotEqual(after["plugin.so"].st_ino, before["plugin.so"].st_ino)
        self.assertEqual(stat.S_IMODE(after["plugin.so"].st_mode), 0o755)
        self.assertEqual(mapped["plugin.so"][:], plugin)
        self.assertEqual(mapped["libshared.so"][:], library)
        # No temporary file is left beside them.
        self.assertEqual(sorted(os.listdir(self.run_folder)), ["libshared.so", "plugin.so"])

    def test_a_missing_source_fails_and_leaves_the_placed_file(self):
        self.write_source("plugin.so", b"first")
        self.copy("plugin.so")
        os.remove(os.path.join(self.sources, "plugin.so"))
        result = subprocess.run([SCRIPT, self.run_folder, os.path.join(self.sources, "plugin.so")],
                                capture_output=True, text=True)
        self.assertNotEqual(result.returncode, 0)
        self.assertEqual(self.read_placed("plugin.so"), b"first")
        self.assertEqual(os.listdir(self.run_folder), ["plugin.so"])

    def test_a_directory_of_the_files_name_fails_and_is_left_alone(self):
        self.write_source("plugin.so", b"plug-in")
        os.mkdir(self.placed("plugin.so"))
        with open(os.path.join(self.placed("plugin.so"), "inside"), "wb") as f:
            f.write(b"kept")
        result = subprocess.run([SCRIPT, self.run_folder, os.path.join(self.sources, "plugin.so")],
                                capture_output=True, text=True)
        self.assertNotEqual(result.returncode, 0)
        self.assertIn(self.placed("plugin.so"), result.stderr)
        self.assertEqual(os.listdir(self.placed("plugin.so")), ["inside"])
        self.assertEqual(os.listdir(self.run_folder), ["plugin.so"])


if __name__ == "__main__":
    unittest.main()
