#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""What a screen reader sees of a running program over AT-SPI (pyatspi).

  atspi_probe.py tree PID
      prints each accessible of the program, one a line, tab-separated:
      depth, role, name, description, the names of the labels it is labelled by
      (a line break inside a field is written as a backslash and "n")
      (joined with "|")
  atspi_probe.py wait PID EVENT NAME SECONDS
      prints "ready" once it listens, then waits for an event of type EVENT
      (such as object:state-changed:focused; a change of state only when the
      state is set) from an object of the program named NAME; prints
      "EVENT<tab>ROLE<tab>NAME<tab>LABELLED BY" and exits 0 when that came,
      exits 1 when SECONDS passed without it
"""
import sys

import pyatspi
from gi.repository import GLib


def application(pid):
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def labelled_by(accessible):
    names = []
    for relation in accessible.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            names += [relation.getTarget(i).name for i in range(relation.getNTargets())]
    return names


def print_tree(accessible, depth):
    fields = [str(depth), accessible.getRoleName(), accessible.name or "",
              accessible.description or "", "|".join(labelled_by(accessible))]
    print("\t".join(field.replace("\n", "\\n") for field in fields), flush=True)
    for child in accessible:
        print_tree(child, depth + 1)


def tree(pid):
    app = application(pid)
    if app is None:
        print("no application of process %d on the AT-SPI bus" % pid, file=sys.stderr)
        return 1
    print_tree(app, 0)
    return 0


def wait(pid, event_type, name, seconds):
    seen = []

    def on_event(event):
        source = event.source
        try:
            if event.type.startswith("object:state-changed:") and event.detail1 != 1:
                return
            if source.get_process_id() == pid and source.name == name:
                seen.append("\t".join([event.type, source.getRoleName(), source.name,
                                       "|".join(labelled_by(source))]))
                pyatspi.Registry.stop()
        except GLib.Error:
            pass  # an object gone meanwhile

    def give_up():
        pyatspi.Registry.stop()
        return False

    pyatspi.Registry.registerEventListener(on_event, event_type)
    # As a screen reader does: the names that the library keeps for the objects
    # follow their changes only while someone listens to them.
    pyatspi.Registry.registerEventListener(lambda event: None,
                                           "object:property-change:accessible-name")
    GLib.timeout_add(int(seconds * 1000), give_up)
    print("ready", flush=True)
    pyatspi.Registry.start()
    for line in seen[:1]:
        print(line, flush=True)
    return 0 if seen else 1


def main(argv):
    if len(argv) == 3 and argv[1] == "tree":
        return tree(int(argv[2]))
    if len(argv) == 6 and argv[1] == "wait":
        return wait(int(argv[2]), argv[3], argv[4], float(argv[5]))
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
