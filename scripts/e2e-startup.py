#!/usr/bin/python3
"""Start-up seen from outside: runs the program, reads its window through the
accessibility tree, keeps a screenshot and leaves through File > Exit.

Run by scripts/e2e-startup inside a virtual X server and a private D-Bus session.
Arguments: the program, the expected version, the folder for the screenshot.
Exit code 0 when every check passed; each failure is printed.
"""
import datetime
import os
import re
import subprocess
import sys
import tempfile
import time

import pyatspi

EXPECTED_MENUS = ["File", "Export", "Movement", "Session/Sections", "Board", "View", "Tools",
                  "Competition", "Scoring", "Help"]
FIND_SECONDS = 60
EXIT_SECONDS = 30

failures = []


def fail(text):
    print("e2e-startup: FAIL: " + text, flush=True)
    failures.append(text)


def date_text(day):
    months = ["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"]
    return "%s %d, %d" % (months[day.month - 1], day.day, day.year)


def children(node):
    try:
        return [node.getChildAtIndex(i) for i in range(node.childCount)]
    except Exception:
        return []


def walk(node, depth=0, limit=12):
    if node is None or depth > limit:
        return
    yield node
    for child in children(node):
        yield from walk(child, depth + 1, limit)


def showing(node):
    try:
        return node.getState().contains(pyatspi.STATE_VISIBLE)
    except Exception:
        return False


def find_top(pid, role, wanted):
    """A top-level window of the program with the role whose name passes wanted."""
    desktop = pyatspi.Registry.getDesktop(0)
    for app in children(desktop):
        try:
            if app is None or app.get_process_id() != pid:
                continue
        except Exception:
            continue
        for node in children(app):
            try:
                if node.getRole() == role and wanted(node.name):
                    return node
            except Exception:
                continue
    return None


def find_frame(pid):
    return find_top(pid, pyatspi.ROLE_FRAME, lambda name: name.startswith("Quillmark"))


def find_registration_question(pid):
    """The start-up question about registering the results files, when it shows."""
    return find_top(pid, pyatspi.ROLE_DIALOG, lambda name: name == "Register Application?")


def press(node):
    action = node.queryAction()
    names = [action.getName(i).lower() for i in range(action.nActions)]
    for wanted in ("press", "click", "activate"):
        if wanted in names:
            action.doAction(names.index(wanted))
            return True
    return False


def main():
    program, version, out_dir = sys.argv[1], sys.argv[2], sys.argv[3]
    os.makedirs(out_dir, exist_ok=True)
    home = tempfile.mkdtemp(prefix="quillmark-e2e-")
    env = dict(os.environ)
    env.update({"QUILLMARK_HOME": home, "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1", "QT_QPA_PLATFORM": "xcb",
                "QT_ACCESSIBILITY": "1", "NO_AT_BRIDGE": "0"})
    for name in ("QUILLMARK_SHARED", "QUILLMARK_MACHINE", "QUILLMARK_PREFIX"):
        env.pop(name, None)
    # A day boundary may pass between start-up and the check.
    days = [datetime.date.today()]
    process = subprocess.Popen([program], env=env)
    days.append(datetime.date.today())

    frame = None
    deadline = time.monotonic() + FIND_SECONDS
    while frame is None and time.monotonic() < deadline:
        if process.poll() is not None:
            fail("the program ended during start-up with code %d" % process.returncode)
            return
        # A fresh home has the results files unregistered: the question comes first.
        question = find_registration_question(process.pid)
        if question is not None:
            not_now = next((n for n in walk(question, limit=4)
                            if n.getRole() == pyatspi.ROLE_PUSH_BUTTON and n.name.replace("&", "") == "Not Now"),
                           None)
            if not_now is None or not press(not_now):
                fail("the registration question offers no \"Not Now\" button to press")
            time.sleep(0.5)
            continue
        frame = find_frame(process.pid)
        if frame is None:
            time.sleep(0.5)
    if frame is None:
        fail("no window of the program appeared in the accessibility tree within %d s" % FIND_SECONDS)
        process.kill()
        process.wait()
        return

    time.sleep(1)  # let the first paint finish before the screenshot
    shot = os.path.join(out_dir, "e2e-startup.png")
    result = subprocess.run(["import", "-window", "root", shot], capture_output=True, timeout=60)
    if result.returncode != 0 or not os.path.isfile(shot) or os.path.getsize(shot) == 0:
        fail("the screenshot could not be taken: " + result.stderr.decode(errors="replace"))
    else:
        print("e2e-startup: screenshot kept in " + shot, flush=True)

    names = ["Quillmark vn %s.  Pairs Results: %s.prs" % (version, date_text(d)) for d in days]
    if frame.name not in names:
        fail("the window is named %r, expected %r" % (frame.name, names[0]))

    # The accessibility tree fills in after the window is found: on a loaded machine the
    # menu bar and its menus' showing state come a little later. Wait for them.
    deadline = time.monotonic() + FIND_SECONDS
    while True:
        bar = next((n for n in walk(frame) if n.getRole() == pyatspi.ROLE_MENU_BAR), None)
        menus = [m for m in children(bar) if showing(m)] if bar is not None else []
        shown = [re.sub("&", "", m.name) for m in menus]
        if shown == EXPECTED_MENUS or time.monotonic() >= deadline or process.poll() is not None:
            break
        time.sleep(0.2)
    if bar is None:
        fail("the window has no menu bar")
        process.kill()
        process.wait()
        return
    if shown != EXPECTED_MENUS:
        fail("the menu bar shows %r, expected %r" % (shown, EXPECTED_MENUS))

    file_menu = next((m for m in menus if m.name.replace("&", "") == "File"), None)
    exit_item = None
    if file_menu is not None:
        exit_item = next((n for n in walk(file_menu, limit=3)
                          if n.getRole() == pyatspi.ROLE_MENU_ITEM and n.name.replace("&", "") == "Exit"), None)
    if exit_item is None:
        fail("File > Exit was not found in the accessibility tree")
        process.kill()
        process.wait()
        return
    try:
        if not press(exit_item):
            fail("File > Exit offers no press action")
    except Exception as error:  # the program may leave before the call returns
        print("e2e-startup: note: the press returned %s" % error, flush=True)
    try:
        code = process.wait(timeout=EXIT_SECONDS)
    except subprocess.TimeoutExpired:
        fail("the program was still running %d s after File > Exit" % EXIT_SECONDS)
        process.kill()
        process.wait()
        return
    if code != 0:
        fail("the program ended with code %d after File > Exit" % code)


if __name__ == "__main__":
    main()
    if failures:
        sys.exit(1)
    print("e2e-startup: passed", flush=True)
