#!/usr/bin/env python3
"""Compare the sky-factor figures of two test runs, figure by figure.

Usage:
    compare_figures.py OLD_DIR NEW_DIR [--list N] [--moved] [--only]

OLD_DIR and NEW_DIR are folders the sky tests filled with SKY_FIGURES_DIR
set: the same test sources built against the library before a change (old)
and after it (new), run with the same --gtest_filter. To build the tests
against the old library, make a scratch worktree of the branch and put the
old library in it:

    git worktree add --detach ../scratch <branch>
    cd ../scratch && git checkout <old-commit> -- library/
    cmake --preset default && cmake --build build/default -j6 --target library_tests
    SKY_FIGURES_DIR=/tmp/figs-old build/default/tests/library_tests --gtest_filter='...'

and in the branch's own worktree the same with SKY_FIGURES_DIR=/tmp/figs-new
(empty folders; SKY_BATTERY_FULL=1 and gtest shards alike in both).

Each figure is keyed by a digest of its scene and its form, wall mode,
expanding flag and step. The batteries (SkyBattery, SkyBatteryKinds) mark
each scene they judged and each figure of it that broke one of their checks;
a judged figure is right where no check broke, wrong where one did. A scene
whose checks never came back (the battery of kinds runs each under a guard
of CPU time and memory) is listed as stopped; its figures judged right in
the old run count as gone from right to wrong.
Printed: the figures in both runs, those whose code or value moved by more
than 1e-7, wrong->right and right->wrong (each right->wrong listed with its
test name, key, both figures and what it was held to), and the figures
present in one run only. The exit status is 1 where some figure went from
right to wrong, 0 otherwise.

Options: --list N lists at most N figures of each group (default 20;
right->wrong are always all listed); --moved lists the moved figures too;
--only lists the figures present in one run only.
"""

import argparse
import collections
import os
import sys

FORMS = {0: "one pass", 1: "by triangles", 2: "boundary lines"}


class Dump:
    def __init__(self, folder):
        # (key, form, mode, expand, step) -> (code, ratio)
        self.figures = {}
        # the same -> set of tests that computed it
        self.tests = collections.defaultdict(set)
        self.judged = collections.defaultdict(set)  # key -> tests
        self.broken = collections.defaultdict(list)  # figure -> [(test, what)]
        self.stopped = collections.defaultdict(list)  # key -> [(test, how)]
        self.inconsistent = 0
        names = sorted(n for n in os.listdir(folder) if n.endswith(".txt"))
        if not names:
            sys.exit("no figure files (*.txt) in " + folder)
        for name in names:
            with open(os.path.join(folder, name)) as f:
                for line in f:
                    self.read(line.rstrip("\n"))

    def read(self, line):
        parts = line.split(" ")
        if not parts or not parts[0]:
            return
        if parts[0] == "=" and len(parts) >= 3:
            self.judged[parts[1]].add(parts[2])
        elif parts[0] == "#" and len(parts) >= 3:
            self.stopped[parts[1]].append((parts[2], " ".join(parts[3:])))
        elif parts[0] == "!" and len(parts) >= 7:
            fig = (parts[1], int(parts[2]), int(parts[3]), int(parts[4]), int(parts[5]))
            self.broken[fig].append((parts[6], " ".join(parts[7:])))
        elif len(parts) >= 8:
            fig = (parts[0], int(parts[1]), int(parts[2]), int(parts[3]), int(parts[4]))
            value = (int(parts[5]), float(parts[6]))
            if fig in self.figures and self.figures[fig] != value:
                self.inconsistent += 1
            self.figures.setdefault(fig, value)
            self.tests[fig].add(parts[7])

    def verdict(self, fig):
        """'wrong', 'right' or None where no battery judged the figure."""
        if fig in self.broken:
            return "wrong"
        if self.tests[fig] & self.judged.get(fig[0], set()):
            return "right"
        return None


def moved(a, b):
    return a[0] != b[0] or abs(a[1] - b[1]) > 1e-7


def said(value):
    code, ratio = value
    return "code %d" % code if code != 0 else "%.7f" % ratio


def describe(fig, dump_old, dump_new):
    key, form, mode, expand, step = fig
    tests = sorted(dump_new.tests.get(fig) or dump_old.tests.get(fig) or {"-"})
    where = "%s, wall mode %d%s, step %d" % (FORMS.get(form, str(form)), mode, " expanding" if expand else "", step)
    old = said(dump_old.figures[fig]) if fig in dump_old.figures else "-"
    new = said(dump_new.figures[fig]) if fig in dump_new.figures else "-"
    return "%s key %s %s: %s -> %s" % (" ".join(tests), key, where, old, new)


def main():
    parser = argparse.ArgumentParser(description="Compare two SKY_FIGURES_DIR dumps figure by figure.")
    parser.add_argument("old")
    parser.add_argument("new")
    parser.add_argument("--list", type=int, default=20, help="at most this many figures listed per group")
    parser.add_argument("--moved", action="store_true", help="list the moved figures")
    parser.add_argument("--only", action="store_true", help="list the figures present in one run only")
    args = parser.parse_args()

    old, new = Dump(args.old), Dump(args.new)
    both = sorted(set(old.figures) & set(new.figures))
    only_old = sorted(set(old.figures) - set(new.figures))
    only_new = sorted(set(new.figures) - set(old.figures))
    moved_figs = [f for f in both if moved(old.figures[f], new.figures[f])]

    transitions = collections.defaultdict(list)
    judged_one_side = 0
    for f in both:
        a, b = old.verdict(f), new.verdict(f)
        if a is None and b is None:
            continue
        if a is None or b is None:
            judged_one_side += 1
            continue
        transitions[(a, b)].append(f)

    def listing(title, figs, limit, why=False):
        print("%s: %d" % (title, len(figs)))
        for f in figs[: len(figs) if limit is None else limit]:
            print("  " + describe(f, old, new))
            if why:
                for test, what in new.broken.get(f, []):
                    print("      held to: " + what)
                for test, how in new.stopped.get(f[0], []) if f not in new.figures else []:
                    print("      the scene stopped: " + how)
        if limit and len(figs) > limit:
            print("  ... %d more" % (len(figs) - limit))

    print("figures in both: %d (old %d, new %d)" % (len(both), len(old.figures), len(new.figures)))
    judged = sum(len(v) for v in transitions.values())
    print("judged by a battery in both: %d (in one run only: %d)" % (judged, judged_one_side))
    print("right->right: %d, wrong->wrong: %d" % (len(transitions[("right", "right")]),
                                                  len(transitions[("wrong", "wrong")])))
    listing("moved by more than 1e-7 (code or value)", moved_figs, args.list if args.moved else 0)
    unjudged_moved = [f for f in moved_figs if old.verdict(f) is None and new.verdict(f) is None]
    if unjudged_moved:
        by_test = collections.Counter(t for f in unjudged_moved for t in new.tests[f])
        print("  of which judged by no battery: %d (%s)" % (
            len(unjudged_moved), ", ".join("%s %d" % kv for kv in by_test.most_common())))
    listing("wrong->right", transitions[("wrong", "right")], args.list if args.moved else 0)
    # A scene whose checks never came back in the new run (a call that does
    # not return) leaves its figures in the old run only: those judged right
    # there went wrong.
    stopped_new = [f for f in only_old if f[0] in new.stopped and old.verdict(f) == "right"]
    transitions[("right", "wrong")].extend(stopped_new)
    listing("right->wrong", transitions[("right", "wrong")], None, why=True)
    for name, dump in (("old", old), ("new", new)):
        print("scenes stopped in the %s run (no answer within the time or memory guard, or a crash): %d" %
              (name, len(dump.stopped)))
        for key, whys in sorted(dump.stopped.items()):
            for test, how in whys:
                print("  %s key %s: %s" % (test, key, how))
    listing("in the old run only", only_old, args.list if args.only else 0)
    listing("in the new run only", only_new, args.list if args.only else 0)
    for name, dump in (("old", old), ("new", new)):
        if dump.inconsistent:
            print("warning: %d figures of the %s run differ between computations of the same key" %
                  (dump.inconsistent, name))
    return 1 if transitions[("right", "wrong")] else 0


if __name__ == "__main__":
    sys.exit(main())
