#!/usr/bin/python3
# Where the calculator's window tells a magnifier its controls are, through
# AT-SPI, against where they are on the X screen.
#
# extents.py read PID > FILE: the extents, in screen coordinates, of every
# object of the program's window that is showing, and of each character and
# of the caret after the last one in its text boxes, as JSON.
#
# extents.py check QT_VERSION FACTOR WINDOW BASE BASE_WINDOW FILE: FILE was
# read with the window at X's WINDOW ("x,y,width,height"), scaled by FACTOR;
# BASE was read at scale 1 with the window at BASE_WINDOW. The window must
# sit where X has it, every object where BASE has it scaled by FACTOR from the
# window's corner, within a pixel a scale, and every character and caret on
# the line of its box, left to right, never (0, 0, 0, 0). With Qt 6.4 and 6.8
# (measured) on X11, only the program's own interfaces (window, text boxes
# and their characters, link) give a scaled place, Qt's own (the others) the
# unscaled one: the check expects that there, and lists which is which; with
# any other Qt it expects every place scaled.
import json
import sys

import pyatspi

# The roles of the objects whose accessible interfaces are the program's.
OWN_ROLES = {"filler", "frame", "text", "link"}


def window_of(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.get_process_id() == pid:
            for window in app:
                if window is not None:
                    return window
    return None


def box_of(extents):
    return [extents.x, extents.y, extents.width, extents.height]


def walk(obj, path, found):
    if not obj.getState().contains(pyatspi.STATE_SHOWING):
        return
    entry = {
        "path": path,
        "role": obj.getRoleName(),
        "name": obj.name,
        "box": box_of(obj.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)),
    }
    if obj.getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY):
        text = obj.queryText()
        entry["text"] = text.getText(0, -1)
        entry["characters"] = [
            list(text.getCharacterExtents(offset, pyatspi.DESKTOP_COORDS))
            for offset in range(text.characterCount + 1)
        ]
    found.append(entry)
    for index, child in enumerate(obj):
        if child is not None:
            walk(child, path + [index], found)


def read(pid):
    window = window_of(pid)
    if window is None:
        sys.exit("extents: no window of the program on the accessibility bus")
    found = []
    walk(window, [], found)
    json.dump(found, sys.stdout, indent=1)


def scaled(box, factor, origin, base_origin):
    x, y, width, height = box
    return [
        origin[0] + (x - base_origin[0]) * factor,
        origin[1] + (y - base_origin[1]) * factor,
        width * factor,
        height * factor,
    ]


def near(box, expected, slack):
    return all(abs(a - b) <= slack for a, b in zip(box, expected))


def check(qt_version, factor, window, base_file, base_window, file):
    qt_unscaled = tuple(int(part) for part in qt_version.split(".")[:2]) < (6, 9)
    factor = int(factor)
    window = [int(v) for v in window.split(",")]
    base_window = [int(v) for v in base_window.split(",")]
    base = {tuple(e["path"]): e for e in json.load(open(base_file))}
    found = {tuple(e["path"]): e for e in json.load(open(file))}
    faults = []
    unscaled = []
    for path, was in base.items():
        what = f"{was['role']} '{was['name']}' {list(path)}"
        now = found.get(path)
        if now is None:
            faults.append(f"{what}: not showing at scale {factor}")
            continue
        if not any(was["box"][2:]):
            continue
        right = scaled(was["box"], factor, window, base_window)
        if not path:
            right = window
        # Qt's own interfaces tell the unscaled place, as though the window's
        # corner were scaled too.
        told = right
        if qt_unscaled and factor != 1 and was["role"] not in OWN_ROLES:
            told = scaled(was["box"], 1, [v / factor for v in window], base_window)
            unscaled.append(what)
        if not near(now["box"], told, factor):
            faults.append(f"{what}: at {now['box']}, not {told} (X: {right})")
        characters = now.get("characters", [])
        for offset, box in enumerate(characters):
            where = f"{what}: offset {offset} of '{now['text']}'"
            if not any(box[2:]):
                faults.append(f"{where}: no place {box}")
                continue
            inside = box[0] >= now["box"][0] and box[0] + box[2] <= now["box"][0] + now["box"][2]
            inside = inside and box[1] >= now["box"][1] and box[1] + box[3] <= now["box"][1] + now["box"][3]
            if not inside:
                faults.append(f"{where}: {box} outside the box {now['box']}")
            if offset > 0 and box[0] < characters[offset - 1][0] + characters[offset - 1][2] - factor:
                faults.append(f"{where}: {box} left of the character before, {characters[offset - 1]}")
            right_box = scaled(was["characters"][offset], factor, window, base_window)
            if not near(box, right_box, factor):
                faults.append(f"{where}: at {box}, not {right_box}")
    for fault in faults:
        print(f"extents: {fault}", file=sys.stderr)
    scale = f"scale {factor} (Qt {qt_version})"
    print(f"extents: at {scale}, {len(base) - len(unscaled)} objects at their places on X")
    if unscaled:
        print(f"extents: at {scale}, {len(unscaled)} of Qt's own at their unscaled places: " + "; ".join(unscaled))
    return not faults


if sys.argv[1] == "read":
    read(int(sys.argv[2]))
elif sys.argv[1] == "check":
    sys.exit(0 if check(*sys.argv[2:8]) else 1)
else:
    sys.exit("usage: extents.py read PID | check QT_VERSION FACTOR WINDOW BASE BASE_WINDOW FILE")
