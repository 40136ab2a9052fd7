#!/usr/bin/env python3
"""Fails when an #include in src/ points up or sideways between the game's layers.

    check_layers.py SRC_DIR     checks a source tree, listing every crossing it finds
    check_layers.py --self-test plants crossings in small temporary trees and checks each
                                one is caught, and that a tree that keeps the rules passes

Each folder of src/ is a layer and may include only the layers below it (and itself).
Some layers also keep away from a platform library: the toolkit draws without SDL so
screens render headless, and the services run on plain C++ so every test can build a game.
Drawing and font libraries (Cairo, Pango, HarfBuzz, FreeType, fontconfig, libunibreak) and
the raster code (gfx/raster/) belong to gfx alone: everything above draws through its Canvas.
The save document belongs to the services alone: the layers above read it through the
services' typed queries, never by its keys, so no code outside services/ touches it.
"""

import os
import re
import sys
import tempfile

# Which game layers each layer may include, besides itself.
ALLOWED = {
    "app": {"ui", "figures", "habitat", "toolkit", "gfx", "services", "utilities", "platform",
            "platform/sdl"},
    "ui": {"toolkit", "gfx", "figures", "habitat", "services", "utilities", "platform"},
    "figures": {"toolkit", "gfx", "services", "utilities", "platform"},
    "habitat": {"toolkit", "gfx", "services", "utilities", "platform"},
    "toolkit": {"gfx"},
    "gfx": set(),
    "services": {"utilities", "platform"},
    "utilities": set(),
    "platform": set(),
    "platform/sdl": {"platform"},
}

SDL = re.compile(r"SDL[^/]*\.h$|SDL2/")
OPENAL = re.compile(r"AL/")
CAIRO = re.compile(r"cairo")
PANGO = re.compile(r"pango")
# Shaping, faces and line breaks: the text engine in gfx/text/ alone uses them.
FONTS = re.compile(r"^hb[-.]|harfbuzz|ft2build|freetype|fontconfig|unibreak|linebreak\.h")
LIBRARIES = {"SDL": SDL, "OpenAL": OPENAL, "Cairo": CAIRO, "Pango": PANGO, "font libraries": FONTS}

# Platform libraries each layer keeps away from (platform/sdl may use them all).
BANNED = {
    "app": {"Cairo", "Pango", "font libraries"},
    "ui": {"SDL", "OpenAL", "Cairo", "Pango", "font libraries"},
    "figures": {"SDL", "OpenAL", "Cairo", "Pango", "font libraries"},
    "habitat": {"SDL", "OpenAL", "Cairo", "Pango", "font libraries"},
    "toolkit": {"SDL", "OpenAL", "Cairo", "Pango", "font libraries"},
    "gfx": {"SDL", "OpenAL"},
    "services": {"SDL", "OpenAL", "Cairo", "Pango", "font libraries"},
    "utilities": {"SDL", "OpenAL", "Cairo", "Pango", "font libraries"},
    "platform": {"SDL", "OpenAL", "Cairo", "Pango", "font libraries"},
}

# Known crossings waiting to be moved, as (including layer, included header). Each one is
# a debt: remove its line once the header has moved.
EXCEPTIONS: set[tuple[str, str]] = set()
# The raster code behind the Cairo canvas: only gfx itself reaches it.
RASTER = "gfx/raster/"

# Reaching into the save document: the document itself, a creature's stored record, or the
# keys it is spelled with.
SAVE_ACCESS = re.compile(r"\bsave\s*(\.|->)\s*data\s*\(|\b(active_instance|get_instance)\s*\(|"
                         r"\bkeys::|services/save_keys\.h")
SAVE_OWNER = "services"

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".inl")


def layer_of(relative_path):
    """The layer a path under src/ belongs to, or None outside every layer."""
    parts = relative_path.replace(os.sep, "/").split("/")
    if len(parts) >= 3 and parts[0] == "platform" and parts[1] == "sdl":
        return "platform/sdl"
    return parts[0] if len(parts) >= 2 and parts[0] in ALLOWED else None


def included_layer(src_dir, including_file, name):
    """The layer of a quoted include: found next to the including file or under src/."""
    for base in (os.path.dirname(including_file), src_dir):
        candidate = os.path.normpath(os.path.join(base, name))
        if os.path.isfile(candidate):
            relative = os.path.relpath(candidate, src_dir)
            return None if relative.startswith("..") else layer_of(relative)
    return layer_of(name)


def check(src_dir):
    """Every crossing in the tree, as 'file:line: message' lines."""
    problems = []
    for root, dirs, files in os.walk(src_dir):
        dirs.sort()
        for file_name in sorted(files):
            if not file_name.endswith(SOURCE_SUFFIXES):
                continue
            path = os.path.join(root, file_name)
            relative = os.path.relpath(path, src_dir).replace(os.sep, "/")
            layer = layer_of(relative)
            if layer is None:
                continue
            with open(path, encoding="utf-8", errors="replace") as source:
                for number, line in enumerate(source, 1):
                    where = f"{relative}:{number}"
                    if layer != SAVE_OWNER and SAVE_ACCESS.search(line.split("//", 1)[0]):
                        problems.append(f"{where}: {layer}/ must not read or write the save document; "
                                        "ask a service")
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    kind, name = match.groups()
                    for library in sorted(BANNED.get(layer, ())):
                        if LIBRARIES[library].search(name):
                            problems.append(f"{where}: {layer}/ must not include {library} ({name})")
                    if kind != '"':
                        continue
                    if name.startswith(RASTER) and layer != "gfx":
                        problems.append(f"{where}: {layer}/ must not include the raster code ({name})")
                        continue
                    target = included_layer(src_dir, path, name)
                    if target is None or target == layer or target in ALLOWED[layer]:
                        continue
                    if (layer, name) in EXCEPTIONS:
                        continue
                    problems.append(f"{where}: {layer}/ must not include {target}/ ({name})")
    return problems


def self_test():
    """Plants each kind of crossing in a small tree; every one must be caught."""
    clean = {
        "utilities/text.h": "#include <string>\n",
        "platform/clock.h": '#include "platform/files.h"\n',
        "platform/files.h": "#include <filesystem>\n",
        "platform/sdl/sdl_paths.cpp": '#include <SDL.h>\n#include "platform/files.h"\n',
        "services/save.cpp": '#include "utilities/text.h"\n#include "platform/clock.h"\n'
                             "#include <nlohmann/json.hpp>\n"
                             "Json& doc = services_.save.data();\nJson* a = creatures.active_instance();\n",
        "gfx/canvas.cpp": '#include <cairo.h>\n#include <pango/pangocairo.h>\n#include "canvas.h"\n'
                          '#include "gfx/raster/coverage.h"\n',
        "gfx/canvas.h": "#include <vector>\n",
        "gfx/raster/coverage.h": '#include "gfx/canvas.h"\n',
        "gfx/baseline_text.h": "#include <string>\n",
        "toolkit/widget.cpp": '#include "gfx/canvas.h"\n',
        "figures/figure.cpp": '#include "gfx/canvas.h"\n#include "services/save.h"\n',
        "habitat/room.cpp": '#include "gfx/baseline_text.h"\n#include "gfx/canvas.h"\n',
        "ui/home.cpp": '#include "figures/figure.h"\n#include "habitat/room.h"\n'
                       "// Never read services_.save.data() here.\nconst auto needs = creatures.active_needs();\n",
        "app/main.cpp": '#include <SDL.h>\n#include "ui/home.h"\n#include "platform/sdl/sdl_paths.h"\n',
    }
    planted = [
        ("services/save.cpp", '#include "ui/home.h"\n', "services/ must not include ui/"),
        ("toolkit/widget.h", '#include "services/save.h"\n', "toolkit/ must not include services/"),
        ("figures/figure.cpp", '#include "habitat/room.h"\n', "figures/ must not include habitat/"),
        ("habitat/room.cpp", '#include "figures/figure.h"\n', "habitat/ must not include figures/"),
        ("ui/home.cpp", '#include "app/main.h"\n', "ui/ must not include app/"),
        ("ui/home.cpp", '#include "platform/sdl/sdl_paths.h"\n', "ui/ must not include platform/sdl/"),
        ("utilities/text.h", '#include "platform/files.h"\n', "utilities/ must not include platform/"),
        ("platform/clock.h", '#include "utilities/text.h"\n', "platform/ must not include utilities/"),
        ("toolkit/widget.cpp", "#include <SDL.h>\n", "toolkit/ must not include SDL"),
        ("gfx/canvas.cpp", "#include <SDL.h>\n", "gfx/ must not include SDL"),
        ("gfx/canvas.h", '#include "toolkit/widget.h"\n', "gfx/ must not include toolkit/"),
        ("gfx/raster/coverage.h", '#include "toolkit/widget.h"\n', "gfx/ must not include toolkit/"),
        ("toolkit/widget.cpp", "#include <cairo.h>\n", "toolkit/ must not include Cairo"),
        ("toolkit/widget.cpp", "#include <pango/pango.h>\n", "toolkit/ must not include Pango"),
        ("toolkit/widget.cpp", '#include "gfx/raster/coverage.h"\n', "toolkit/ must not include the raster code"),
        ("ui/home.cpp", '#include "gfx/raster/coverage.h"\n', "ui/ must not include the raster code"),
        ("figures/figure.cpp", "#include <cairo.h>\n", "figures/ must not include Cairo"),
        ("app/main.cpp", "#include <cairo.h>\n", "app/ must not include Cairo"),
        ("app/main.cpp", "#include <pango/pango-layout.h>\n", "app/ must not include Pango"),
        ("ui/home.cpp", "#include <hb.h>\n", "ui/ must not include font libraries"),
        ("toolkit/label.cpp", "#include <fontconfig/fontconfig.h>\n", "toolkit/ must not include font libraries"),
        ("app/main.cpp", "#include <ft2build.h>\n", "app/ must not include font libraries"),
        ("toolkit/events.h", "#include <SDL2/SDL_events.h>\n", "toolkit/ must not include SDL"),
        ("services/save.cpp", "#include <cairo.h>\n", "services/ must not include Cairo"),
        ("services/save.cpp", "#include <pango/pango.h>\n", "services/ must not include Pango"),
        ("services/audio.cpp", "#include <AL/al.h>\n", "services/ must not include OpenAL"),
        ("services/audio.cpp", "#include <SDL_audio.h>\n", "services/ must not include SDL"),
        ("ui/home.cpp", "const Json& doc = services_.save.data();\n", "ui/ must not read or write the save"),
        ("app/shell.cpp", "services->save .data()[\"coins\"];\n", "app/ must not read or write the save"),
        ("figures/figure.cpp", "Json* i = services_.creatures.get_instance(id_);\n",
         "figures/ must not read or write the save"),
        ("habitat/room.cpp", "const Json* a = creatures.active_instance();\n", "habitat/ must not read or write the save"),
        ("ui/home.cpp", '#include "services/save_keys.h"\n', "ui/ must not read or write the save"),
        ("ui/home.cpp", "get_num(record, keys::hunger);\n", "ui/ must not read or write the save"),
        # A header found next to the file counts as the layer it sits in.
        ("toolkit/widget.cpp", '#include "../services/save.h"\n', "toolkit/ must not include services/"),
    ]

    def build(root, files):
        for name, text in files.items():
            path = os.path.join(root, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "a", encoding="utf-8") as out:
                out.write(text)

    failures = []
    with tempfile.TemporaryDirectory() as root:
        build(root, clean)
        if check(root):
            failures.append("a tree that keeps the rules was reported: " + "; ".join(check(root)))
    for name, text, expected in planted:
        with tempfile.TemporaryDirectory() as root:
            build(root, clean)
            build(root, {name: text})
            # The included header must exist for the file-relative case.
            build(root, {"services/save.h": "", "ui/home.h": "", "app/main.h": "", "toolkit/widget.h": "",
                         "figures/figure.h": "", "habitat/room.h": "",
                         "platform/sdl/sdl_paths.h": ""})
            problems = check(root)
            if len(problems) != 1 or expected not in problems[0] or not problems[0].startswith(name + ":"):
                failures.append(f"{text.strip()} in {name}: expected one '{expected}', got {problems}")
    for failure in failures:
        print("FAIL:", failure)
    print(f"{len(planted)} planted crossings checked, {len(failures)} failures")
    return 1 if failures else 0


def main(argv):
    if argv[1:] == ["--self-test"]:
        return self_test()
    if len(argv) != 2 or not os.path.isdir(argv[1]):
        print(__doc__.strip())
        return 2
    problems = check(argv[1])
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} line(s) cross the layers: dependencies point down only, the save "
              "document stays in the services")
        return 1
    print("Every include keeps to the layers, and only the services touch the save document")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
