"""Kelvory used the way a screen reader user uses it: every screen is read through the
accessibility bus, every control on show must have a name, and the person signs in, opens a
task, switches to the week, starts a new task and opens the settings by the controls' actions
and the keyboard alone. Runs the real application against the real service with the demo data
under a virtual X server (the accessibility bridge needs a windowing system)."""

import argparse
import os
import socket
import subprocess
import sys
import tempfile
import time

import accessible_tree as tree

SERVICE_ADDRESS = ("127.0.0.1", 8080)


def wait_for_port(address, timeout=20):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        with socket.socket() as probe:
            if probe.connect_ex(address) == 0:
                return
        time.sleep(0.1)
    raise AssertionError(f"the service did not start on {address[0]}:{address[1]}")


def ensure_accessibility_bus():
    """Starts the accessibility bus on this session bus unless one runs already."""
    answer = subprocess.run(
        ["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus", "/",
         "org.freedesktop.DBus.NameHasOwner", "string:org.a11y.Bus"],
        capture_output=True, text=True, check=True)
    if "boolean true" in answer.stdout:
        return None
    launcher = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(1)
    return launcher


class Run:
    def __init__(self, app):
        self.app = app
        self.problems = []

    def all_named(self, where):
        for line in tree.unnamed_controls(self.app):
            self.problems.append(f"{where}: unnamed {line}")

    def expect(self, condition, message):
        if not condition:
            self.problems.append(message)


def sign_in(run):
    app = run.app
    login = tree.find(app, "text", "Email or username", timeout=60)
    tree.find(app, "panel", "Sign in", timeout=2)
    run.all_named("sign-in screen")
    nodes = tree.shown_nodes(app)
    password = tree.find(app, "password text")
    # Qt 6.4's bridge withholds every text of a password field, its name included; the field's
    # label is read just before it instead.
    before = nodes[nodes.index(password) - 1]
    run.expect(before.getRoleName() == "label" and before.name == "Password",
               f"the password field follows {before.getRoleName()} {before.name!r}, not its label")
    tree.focus(login)
    tree.type_text("demo")
    tree.focus(password)
    tree.type_text("kelvory-demo")
    tree.press(tree.find(app, "push button", "Sign in"))


def open_task(run):
    app = run.app
    tree.find(app, "status bar", starts_with="", timeout=60)
    run.all_named("main screen")
    view = tree.find(app, "radio button", "List")
    tree.press(view)
    run.expect(tree.checked(view), "the chosen view does not read as chosen")
    tile = tree.find(app, "list item", starts_with="Call Northwind about the renewal")
    run.expect("due today 11:30" in tile.name, f"the task reads {tile.name!r}")
    tick = tree.find(app, "check box", "Done: Call Northwind about the renewal", timeout=2)
    run.expect(not tree.checked(tick), "an open task's tick box reads as ticked")
    tree.press(tile)
    tree.find(app, "panel", "Task: Call Northwind about the renewal")
    run.all_named("task detail")
    for action in ("Edit", "Share", "Delete"):
        tree.find(app, "push button", action, timeout=2)


def week(run):
    app = run.app
    tree.press(tree.find(app, "radio button", "Week"))
    block = tree.find(app, "push button", starts_with="Call Northwind about the renewal,")
    run.expect("11:00 to 11:30" in block.name, f"the week block reads {block.name!r}")
    run.all_named("week view")


def new_task(run):
    app = run.app
    tree.press(tree.find(app, "push button", "New task"))
    title = tree.find(app, "text", "What needs doing?")
    run.expect(title.getState().contains(tree.pyatspi.STATE_FOCUSED), "the new task's title field has no focus")
    run.all_named("task editor")
    priority = tree.find(app, "radio button", "Medium", timeout=2)
    run.expect(tree.checked(priority), "the new task's priority does not read as chosen")
    tree.find(app, "check box", "Estimate 30m", timeout=2)
    estimate = tree.find(app, "text", "How long will it take?")
    tree.focus(estimate)
    tree.type_text("soon")
    run.expect(estimate.description != "", "the estimate field's problem is not announced")
    tree.key("Escape")
    tree.press(tree.find(app, "push button", "Discard"))


def settings(run):
    app = run.app
    tree.press(tree.find(app, "push button", "Settings"))
    tree.find(app, "heading", "Settings")
    run.all_named("settings screen")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--app", required=True)
    parser.add_argument("--server", required=True)
    args = parser.parse_args()

    with socket.socket() as probe:
        if probe.connect_ex(SERVICE_ADDRESS) == 0:
            sys.exit("127.0.0.1:8080, the address the application is built for, is taken")

    folder = tempfile.mkdtemp(prefix="screen-reader-")
    env = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
               XDG_CONFIG_HOME=os.path.join(folder, "config"), XDG_DATA_HOME=os.path.join(folder, "data"))
    database = os.path.join(folder, "demo.sqlite")
    subprocess.run([args.server, "seed-demo", "--db", database], env=env, check=True, stdout=subprocess.DEVNULL)
    bus = ensure_accessibility_bus()
    service = subprocess.Popen([args.server, "serve", "--listen", "127.0.0.1:8080", "--db", database], env=env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    application = None
    try:
        wait_for_port(SERVICE_ADDRESS)
        application = subprocess.Popen([args.app], env=env)
        run = Run(tree.application("Kelvory"))
        for step in (sign_in, open_task, week, new_task, settings):
            step(run)
    finally:
        for process in (application, service, bus):
            if process is not None:
                process.terminate()
                process.wait(timeout=10)
    for problem in run.problems:
        print(problem)
    sys.exit(1 if run.problems else 0)


if __name__ == "__main__":
    main()
