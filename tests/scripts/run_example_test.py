#!/usr/bin/env python3
"""scripts/run-example, the run step of scripts/run, on a build tree of its
own whose kernel is a stand-in script: the kernel starts in the example's
folder with the arguments and the deliverables beside it, its status is the
script's, a run that saved the screenshot ends with the line that names the
picture and the log, and a headless run that saved none says so and fails."""

import os
import shutil
import subprocess
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "..", "..", "scripts", "run-example")

DELIVERED = ["libqm_opengl.so", "libqm_direct3d8.so", "libqm_gui_cs0.so", "libqm_gui_ss0.so",
             "d3d8_subsystem.so", "d3d8_renderer.so", "dinput8_proxy.so",
             "gui_std_tiletexture_set0.tif"]

# The stand-in kernel notes where it runs and with what, then does what
# STAND_IN says: "saves" saves the screenshot, "none" saves none, "fails"
# saves it and exits 1, "refused" saves none and exits 1.
KERNEL = """#!/bin/sh
pwd > started-in
echo "$@" > arguments
case "$STAND_IN" in
    saves) echo picture > quillomard-example.png ;;
    fails) echo picture > quillomard-example.png; exit 1 ;;
    refused) exit 1 ;;
esac
exit 0
"""


class RunExample(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.root)
        self.build = os.path.join(self.root, "build")
        self.bin = os.path.join(self.build, "bin")
        self.run_folder = os.path.join(self.build, "example")
        os.makedirs(self.bin)
        os.makedirs(self.run_folder)
        for name in DELIVERED:
            with open(os.path.join(self.bin, name), "w") as f:
                f.write(name)
        kernel = os.path.join(self.bin, "qm_kernel")
        with open(kernel, "w") as f:
            f.write(KERNEL)
        os.chmod(kernel, 0o755)

    def run_script(self, stand_in, config, window, *arguments):
        environment = dict(os.environ, STAND_IN=stand_in, HOME=os.path.join(self.root, "home"),
                           XDG_CONFIG_HOME=config)
        environment.pop("QM_WINDOW_BACKEND", None)
        environment.pop("DISPLAY", None)
        if window:
            environment["DISPLAY"] = ":0"
        return subprocess.run([SCRIPT, self.build] + list(arguments), capture_output=True,
                              text=True, env=environment)

    def test_what_a_run_prints_and_returns(self):
        screenshot = os.path.join(self.run_folder, "quillomard-example.png")
        config = os.path.join(self.root, "config")
        line = "scripts/run: the screenshot is %s; the log is %s\n"
        log = "example_application/example_application.log"
        none = "scripts/run: the headless run saved no screenshot (%s)\n" % screenshot
        arguments = ["-qmk-devmode", "two words"]
        cases = [
            ("saves", config, False, arguments, 0, line % (screenshot, os.path.join(config, log)),
             ""),
            # A relative XDG_CONFIG_HOME is not used: the profile folder is in HOME.
            ("saves", "relative", False, arguments, 0,
             line % (screenshot, os.path.join(self.root, "home", ".config", log)), ""),
            # A window run, or -qmk-help, saves no picture; the earlier one stays.
            ("none", config, True, arguments, 0, "", ""),
            ("none", config, False, ["-qmk-help", "two words"], 0, "", ""),
            # A failed run is named by the kernel itself.
            ("fails", config, False, arguments, 1, "", ""),
            # A headless run that saved none is no success, whatever its status.
            ("none", config, False, arguments, 1, "", none),
            ("refused", config, False, arguments, 1, "", none),
        ]
        for stand_in, config_home, window, given, status, output, errors in cases:
            with self.subTest(stand_in=stand_in, config=config_home, window=window, given=given):
                result = self.run_script(stand_in, config_home, window, *given)
                self.assertEqual(result.returncode, status, result.stderr)
                self.assertEqual(result.stdout, output)
                self.assertEqual(result.stderr, errors)
                with open(os.path.join(self.run_folder, "started-in")) as f:
                    self.assertEqual(f.read().strip(), os.path.realpath(self.run_folder))
                with open(os.path.join(self.run_folder, "arguments")) as f:
                    self.assertEqual(f.read(), " ".join(given) + "\n")
                for name in DELIVERED:
                    self.assertTrue(os.path.isfile(os.path.join(self.run_folder, name)), name)


if __name__ == "__main__":
    unittest.main()
