#!/usr/bin/env python3
"""Test of the layer check on the small tree in fixture/.

Every line of the fixture that breaks the layer table ends with "LAYER-FAULT: <part of the message>".
The check must fail on the fixture and report exactly those lines, each with its message; with the
marked lines taken out the same tree must pass.

usage: check-layers-test.py CHECK-LAYERS FIXTURE-FOLDER
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

MARK = re.compile(r"LAYER-FAULT: (.*)$")


def marked_faults(top):
    """{"src/<file>:<line>": message part} of every marked line."""
    faults = {}
    for dirpath, _, filenames in os.walk(os.path.join(top, "src")):
        for name in filenames:
            path = os.path.join(dirpath, name)
            with open(path, encoding="utf-8") as f:
                for number, line in enumerate(f, 1):
                    m = MARK.search(line.rstrip("\n"))
                    if m:
                        faults[f"{os.path.relpath(path, top)}:{number}"] = m.group(1).strip()
    return faults


def run(check, top):
    done = subprocess.run([sys.executable, check, top], capture_output=True, text=True)
    reported = {}
    for line in done.stdout.splitlines():
        m = re.match(r"(src/[^:]+:\d+): (.*)$", line)
        if m:
            reported[m.group(1)] = m.group(2)
    return done.returncode, reported, done.stdout + done.stderr


def main(argv):
    if len(argv) != 3:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    check, fixture = argv[1], argv[2]
    failures = []
    with tempfile.TemporaryDirectory() as work:
        top = os.path.join(work, "tree")
        shutil.copytree(os.path.join(fixture, "fixture"), top)
        expected = marked_faults(top)

        # The faulty tree: the check fails and names each marked line with its reason, and nothing else.
        rc, reported, output = run(check, top)
        if rc != 1:
            failures.append(f"the check on the faulty fixture exited with {rc}, not 1")
        for where, part in sorted(expected.items()):
            if where not in reported:
                failures.append(f"{where}: not reported (expected: {part})")
            elif part not in reported[where]:
                failures.append(f"{where}: reported as '{reported[where]}', expected '{part}'")
        for where in sorted(set(reported) - set(expected)):
            failures.append(f"{where}: reported, but the line is allowed: {reported[where]}")
        if failures:
            failures.append("output of the check:\n" + output)

        # The same tree without the marked lines: every include and link is allowed.
        for dirpath, _, filenames in os.walk(os.path.join(top, "src")):
            for name in filenames:
                path = os.path.join(dirpath, name)
                with open(path, encoding="utf-8") as f:
                    lines = [line for line in f if not MARK.search(line)]
                with open(path, "w", encoding="utf-8") as f:
                    f.writelines(lines)
        rc, reported, output = run(check, top)
        if rc != 0 or reported:
            failures.append(f"the check on the mended fixture exited with {rc}:\n{output}")

    for failure in failures:
        print(failure)
    print("FAILED" if failures else "passed: the check reports every fault of the fixture and passes it mended")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
