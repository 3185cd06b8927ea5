#!/usr/bin/python3
"""Reads the program's window as a screen reader does, through the accessibility tree (AT-SPI).
   atspi.py tree PID      one line per control: role|name|labelled by|focused|enabled
   atspi.py centre PID ROLE NAME
                          the screen position of the middle of that control: "x y"
   atspi.py press PID ROLE NAME
                          presses that control through its accessibility action
   atspi.py set-text PID ROLE NAME TEXT
                          replaces that field's text through its accessibility interface
   atspi.py running NAME  whether an application of that name is on the accessibility bus
   atspi.py announcements  prints the name of each notification that shows, one per line, until
                          it is stopped; it prints "listening" first."""
import sys

import pyatspi


def application(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.get_process_id() == pid:
            return app
    sys.exit(f"no application with process {pid} in the accessibility tree")


def controls(node):
    """The objects below node, in order; a selection list's items stay out, as its name says which
    one is chosen."""
    for child in node:
        if child is None:
            continue
        yield child
        if child.getRole() != pyatspi.ROLE_COMBO_BOX:
            yield from controls(child)


def labels(node):
    return ",".join(relation.getTarget(i).name
                    for relation in node.getRelationSet()
                    if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY
                    for i in range(relation.getNTargets()))


def tree(pid):
    for frame in application(pid):
        for node in controls(frame):
            state = node.getState()
            print("|".join([node.getRoleName(), node.name, labels(node),
                            "focused" if state.contains(pyatspi.STATE_FOCUSED) else "",
                            "enabled" if state.contains(pyatspi.STATE_ENABLED) else ""]))


def find(pid, role, name):
    for frame in application(pid):
        for node in controls(frame):
            if node.getRoleName() == role and node.name == name:
                return node
    sys.exit(f"no {role} named {name}")


def centre(pid, role, name):
    extents = find(pid, role, name).queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    print(extents.x + extents.width // 2, extents.y + extents.height // 2)


def press(pid, role, name):
    action = find(pid, role, name).queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    action.doAction(names.index("Press") if "Press" in names else 0)


def running(name):
    desktop = pyatspi.Registry.getDesktop(0)
    return any(app is not None and app.name == name for app in desktop)


def set_text(pid, role, name, text):
    find(pid, role, name).queryEditableText().setTextContents(text)


def announcements():
    def shown(event):
        if event.type.startswith("object:state-changed:showing") and event.detail1 \
                and event.source.getRole() == pyatspi.ROLE_NOTIFICATION:
            print(event.source.name, flush=True)

    # A screen reader hears of name changes too, which keeps the names it reads current.
    pyatspi.Registry.registerEventListener(shown, "object:state-changed:showing",
                                           "object:property-change:accessible-name")
    print("listening", flush=True)
    pyatspi.Registry.start()


if __name__ == "__main__":
    command = sys.argv[1]
    if command == "tree":
        tree(int(sys.argv[2]))
    elif command == "centre":
        centre(int(sys.argv[2]), sys.argv[3], sys.argv[4])
    elif command == "press":
        press(int(sys.argv[2]), sys.argv[3], sys.argv[4])
    elif command == "set-text":
        set_text(int(sys.argv[2]), sys.argv[3], sys.argv[4], sys.argv[5])
    elif command == "running":
        sys.exit(0 if running(sys.argv[2]) else 1)
    elif command == "announcements":
        announcements()
    else:
        sys.exit(__doc__)
