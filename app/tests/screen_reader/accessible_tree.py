"""Reading and driving an application through the accessibility bus, as a screen reader does."""

import subprocess
import time

import pyatspi
from gi.repository import GLib

# Roles a person operates; each must carry a name a screen reader can speak.
CONTROL_ROLES = {
    "push button", "toggle button", "check box", "radio button", "text", "combo box", "list item",
    "menu item", "check menu item", "radio menu item", "slider", "spin button", "page tab", "link",
}


class NotFound(AssertionError):
    pass


def application(name, timeout=30):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == name:
                return app
        time.sleep(0.2)
    raise NotFound(f"no application named {name!r} on the accessibility bus")


def showing(node):
    try:
        return node.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:
        # A node that went away while the tree was walked.
        return False


def shown_nodes(root):
    """Every node on show, in reading order (depth first)."""
    found = []

    def visit(node):
        if not showing(node):
            return
        found.append(node)
        for index in range(node.childCount):
            child = node.getChildAtIndex(index)
            if child is not None:
                visit(child)

    visit(root)
    return found


def find(root, role, name=None, starts_with=None, timeout=15):
    end = time.monotonic() + timeout
    while True:
        try:
            for node in shown_nodes(root):
                if node.getRoleName() != role:
                    continue
                if name is not None and node.name != name:
                    continue
                if starts_with is not None and not node.name.startswith(starts_with):
                    continue
                return node
        except GLib.GError:
            # The screen changed while it was read: read it again.
            pass
        if time.monotonic() > end:
            wanted = name if name is not None else f"{starts_with}…"
            raise NotFound(f"no {role} {wanted!r} on show")
        time.sleep(0.25)


def unnamed_controls(root):
    """Controls on show that a screen reader could not name, as readable lines."""
    lines = []
    for node in shown_nodes(root):
        if node.getRoleName() in CONTROL_ROLES and not node.name.strip():
            parent = node.parent
            lines.append(f"{node.getRoleName()} in {parent.getRoleName()} {parent.name!r}" if parent
                         else node.getRoleName())
    return lines


def checked(node):
    return node.getState().contains(pyatspi.STATE_CHECKED)


def press(node, settle=0.8):
    """Performs the node's press action (Qt lists "SetFocus" first on some items)."""
    actions = node.queryAction()
    names = [actions.getName(index) for index in range(actions.nActions)]
    if "Press" not in names:
        raise AssertionError(f"{node.getRoleName()} {node.name!r} offers no press action, only {names}")
    actions.doAction(names.index("Press"))
    time.sleep(settle)


def focus(node):
    node.queryComponent().grabFocus()
    time.sleep(0.3)


def type_text(text):
    """Types on the keyboard, as the person does (the bus offers no text entry for Qt Quick fields)."""
    subprocess.run(["xdotool", "type", "--delay", "15", text], check=True)
    time.sleep(0.3)


def key(name):
    subprocess.run(["xdotool", "key", name], check=True)
    time.sleep(0.5)
