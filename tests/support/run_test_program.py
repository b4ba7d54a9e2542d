#!/usr/bin/env python3
"""Runs the cases of a GoogleTest program in as few processes as possible, each case's verdict as in a
process of its own.

    run_test_program.py [--case-timeout SECONDS] <program> [program arguments]

Starting a sanitizer-instrumented process per case costs far more than most cases, so the program runs
all its cases in one process. Where that process does not give a case a clean pass, the case is run
again alone, in a fresh process, and that run decides: a case that ends the process (a sanitizer
report, a crash, exit(), a hang past --case-timeout) is named and run alone, and the cases after it
run on in a further process; a case that fails after other cases but passes alone is named as one that
depends on what earlier cases left behind, or on the machine's load (the run alone comes later, when the
load may have eased). Every case runs and is reported by its name.

Exit status: 0 when every case passed (or was skipped), 1 otherwise; the program's own exit status when
it ran no case at all (77: skipped, e.g. no display).

A case that passes only alone counts as passed, but it hides a fault, of the program's other cases or
of a case that leans on the machine's speed: when the environment variable CORVANTA_PASSED_ALONE_FILE
names a file, one line "<program>: <case>" is appended to it for each such case, so that the test
stage's summary can list them all.
"""
import os
import re
import selectors
import signal
import subprocess
import sys
import time

RUN = re.compile(r"^\[ RUN      \] (\S+)")
END = re.compile(r"^\[ +(OK|FAILED|SKIPPED) +\] (\S+)(?: \(\d+ ms\))?\s*$")


def list_cases(command):
    out = subprocess.run(command + ["--gtest_list_tests"], stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                         universal_newlines=True, errors="replace")
    if out.returncode != 0:
        sys.stdout.write(out.stdout)
        return None, out.returncode
    cases, suite = [], None
    for line in out.stdout.splitlines():
        text = line.split("#")[0].rstrip()
        if not text:
            continue
        if not line.startswith(" "):
            # Suite lines end with a dot; anything else is output of the program's main().
            suite = text if text.endswith(".") and " " not in text else None
        elif suite and line.startswith("  ") and " " not in text.strip():
            name = text.strip()
            # GoogleTest lists disabled cases but never runs them: they are neither run nor reported.
            if suite.startswith("DISABLED_") or name.startswith("DISABLED_"):
                continue
            cases.append(suite + name)
    return cases, 0


def run(command, cases, case_timeout):
    """Runs the given cases in one process, echoing its output. Returns (verdicts, the case running when
    the process ended or was stopped, why it ended, exit status)."""
    args = command + ["--gtest_filter=" + ":".join(cases)] if cases is not None else command
    proc = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, start_new_session=True)
    verdicts, current, started, hung = {}, None, time.monotonic(), False
    sel = selectors.DefaultSelector()
    sel.register(proc.stdout, selectors.EVENT_READ)
    pending = b""
    while True:
        if current is not None and time.monotonic() - started > case_timeout:
            hung = True
            os.killpg(proc.pid, signal.SIGKILL)
            break
        if not sel.select(timeout=1.0):
            continue
        chunk = os.read(proc.stdout.fileno(), 65536)
        if not chunk:
            break
        sys.stdout.buffer.write(chunk)
        sys.stdout.flush()
        pending += chunk
        *lines, pending = pending.split(b"\n")
        for raw in lines:
            line = raw.decode("utf-8", "replace")
            m = RUN.match(line)
            if m:
                current, started = m.group(1), time.monotonic()
                continue
            m = END.match(line)
            if m and m.group(2) == current:
                verdicts[current] = m.group(1)
                current = None
    status = proc.wait()
    why = None
    if hung:
        why = "still running after %d s" % case_timeout
    elif current is not None:
        why = ("signal %d" % -status) if status < 0 else ("exit status %d" % status)
    return verdicts, current, why, status


def main():
    args = sys.argv[1:]
    case_timeout = 300
    if len(args) >= 2 and args[0] == "--case-timeout":
        case_timeout, args = int(args[1]), args[2:]
    if not args:
        sys.stderr.write(__doc__)
        return 2
    command = args
    cases, status = list_cases(command)
    if cases is None:
        return status
    if not cases:
        print("no test cases")
        return 0

    verdicts, ended, exit_failures = {}, [], []
    todo, first = list(cases), True
    last_status = 0
    while todo:
        got, current, why, last_status = run(command, None if first else todo, case_timeout)
        first = False
        verdicts.update(got)
        if current is not None:
            ended.append((current, why))
            verdicts[current] = "ENDED"
        elif last_status != 0 and "FAILED" not in got.values():
            # Every case of this process passed, yet it failed: a leak report at exit, for instance.
            exit_failures.append(last_status)
        todo = [c for c in todo if c not in verdicts]
        if todo and not got and current is None:
            break  # the process ended before any case ran: retrying makes no progress
    if not verdicts:
        return last_status if last_status != 0 else 1

    # Whatever did not pass cleanly is decided by a run of its own.
    alone = {}
    for case in cases:
        if verdicts.get(case) in ("FAILED", "ENDED") or case not in verdicts:
            print("\n===== %s: run again in a process of its own =====" % case, flush=True)
            got, current, why, _ = run(command, [case], case_timeout)
            alone[case] = got.get(case, "ENDED (%s)" % why if why else "DID NOT RUN")

    failed = [c for c, v in alone.items() if v not in ("OK", "SKIPPED")]
    print("\n===== %s: %d cases, %d failed =====" % (os.path.basename(command[0]), len(cases), len(failed)))
    for case, why in ended:
        print("  %s ended the test process (%s)" % (case, why))
    for case, verdict in alone.items():
        if verdict in ("OK", "SKIPPED"):
            print("  %s failed after the program's other cases and passed alone: it depends on what they left"
                  " behind, or on the machine's load" % case)
        else:
            print("  FAILED: %s (%s)" % (case, verdict))
    passed_alone = [c for c, v in alone.items() if v in ("OK", "SKIPPED")]
    record = os.environ.get("CORVANTA_PASSED_ALONE_FILE")
    if record and passed_alone:
        # Appended in one write: ctest runs several programs at once.
        text = "".join("%s: %s\n" % (os.path.basename(command[0]), c) for c in passed_alone)
        with open(record, "a") as f:
            f.write(text)
    for status in exit_failures:
        print("  FAILED: the test process ended with status %d after its cases passed" % status)
    return 1 if failed or exit_failures else 0

if __name__ == "__main__":
    sys.exit(main())
