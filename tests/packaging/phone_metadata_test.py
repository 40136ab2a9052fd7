#!/usr/bin/env python3
"""The menu entry and the AppStream metadata say what phone shells and their app stores look
for: touch, a phone form factor and a phone-sized display, and both still validate."""

import configparser
import shutil
import subprocess
import sys
import xml.etree.ElementTree as ET

SKIP = 77


def main():
    desktop, metainfo = sys.argv[1], sys.argv[2]
    problems = []
    entry = configparser.ConfigParser(interpolation=None)
    entry.optionxform = str
    entry.read(desktop)
    section = entry["Desktop Entry"]
    if "Mobile" not in section.get("X-Purism-FormFactor", "").split(";"):
        problems.append("the desktop entry does not list the Mobile form factor")
    if "handset" not in section.get("X-KDE-FormFactor", "").split(";"):
        problems.append("the desktop entry does not list the handset form factor")
    root = ET.parse(metainfo).getroot()
    if "touch" not in [c.text for c in root.findall("supports/control")]:
        problems.append("the metainfo does not say it supports touch")
    lengths = root.findall("recommends/display_length") + root.findall("requires/display_length")
    if not any(d.get("compare") == "ge" and int(d.text) <= 360 for d in lengths):
        problems.append("the metainfo gives no display length a phone meets")
    tools = [t for t in ("desktop-file-validate", "appstreamcli") if shutil.which(t) is None]
    if tools:
        print(f"{', '.join(tools)} not installed: the files are not validated")
    else:
        for command in (["desktop-file-validate", desktop], ["appstreamcli", "validate", "--no-net", metainfo]):
            run = subprocess.run(command, capture_output=True, text=True)
            if run.returncode != 0:
                problems.append(f"{command[0]} refuses it:\n{run.stdout}{run.stderr}")
    if problems:
        print("\n".join(problems))
        return 1
    print("phone metadata test passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
