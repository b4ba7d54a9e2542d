#!/usr/bin/env python3
"""Checks run_test_program.py against a stand-in test program (this file run with --program), whose
case Order.Second fails after Order.First in one process and passes alone: the runner counts it as
passed, names it as one that passes only alone (which depends on what earlier cases left behind, or on
the machine's load), and appends it to the file named by
CORVANTA_PASSED_ALONE_FILE; a case that fails alone as well is a failure and is not listed there.
Disabled cases, listed but never run, are left out."""
import os
import subprocess
import sys
import tempfile

CASES = ["Order.First", "Order.Second", "Order.Third"]


def program(args):
    if "--gtest_list_tests" in args:
        print("Order.")
        for c in CASES:
            print("  " + c.split(".")[1])
        # Disabled cases are listed, as GoogleTest lists them, but never run: not a failure.
        print("  DISABLED_Later")
        print("DISABLED_Reworked/Order.")
        print("  First  # GetParam() = 1")
        return 0
    wanted = CASES
    for a in args:
        if a.startswith("--gtest_filter="):
            wanted = a.split("=", 1)[1].split(":")
    broken = os.environ.get("STAND_IN_BROKEN", "")
    ran, failed = [], False
    for c in CASES:
        if c not in wanted:
            continue
        print("[ RUN      ] " + c, flush=True)
        ok = not (c == "Order.Second" and "Order.First" in ran) and c != broken
        print("[       %s ] %s (0 ms)" % ("OK" if ok else "FAILED", c), flush=True)
        failed = failed or not ok
        ran.append(c)
    return 1 if failed else 0


def check(broken, expect_status, expect_listed):
    runner = os.path.join(os.path.dirname(os.path.abspath(__file__)), "run_test_program.py")
    with tempfile.TemporaryDirectory() as folder:
        record = os.path.join(folder, "alone.txt")
        env = dict(os.environ, CORVANTA_PASSED_ALONE_FILE=record, STAND_IN_BROKEN=broken)
        out = subprocess.run([sys.executable, runner, os.path.abspath(__file__), "--program"],
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT, universal_newlines=True, env=env)
        listed = open(record).read().splitlines() if os.path.exists(record) else []
        name = os.path.basename(__file__)
        want = ["%s: %s" % (name, c) for c in expect_listed]
        if out.returncode != expect_status or listed != want:
            print(out.stdout)
            print("status %d (expected %d), listed %r (expected %r)" % (out.returncode, expect_status, listed, want))
            return False
        said = ("Order.Second failed after the program's other cases and passed alone: it depends on what they"
                " left behind, or on the machine's load")
        if expect_listed and said not in out.stdout:
            print(out.stdout)
            return False
    return True


if __name__ == "__main__":
    if "--program" in sys.argv:
        sys.exit(program(sys.argv[1:]))
    ok = check("", 0, ["Order.Second"])
    # Order.Third fails alone too: a failure, not a case that passes only alone.
    ok = check("Order.Third", 1, ["Order.Second"]) and ok
    sys.exit(0 if ok else 1)
