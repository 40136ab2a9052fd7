#!/usr/bin/env bash
# Builds the libraries the game links for WebAssembly, from Debian's own source packages, with
# Debian's emscripten, into a prefix outside the source tree:
#
#   ${XDG_CACHE_HOME:-~/.cache}/velloran/web/<key>/prefix
#
# The key names the source package versions, the emscripten version and the recipe, so a
# prefix is built once and reused until one of them changes. Prints the prefix on the last line.
# Nothing is downloaded but Debian's source packages: emscripten's ports stay unused.
#
#   scripts/web-deps.sh [-j N]
set -euo pipefail

jobs=4
while [ $# -gt 0 ]; do
  case $1 in
    -j) jobs=$2; shift 2 ;;
    -j*) jobs=${1#-j}; shift ;;
    *) echo "usage: $0 [-j N]" >&2; exit 2 ;;
  esac
done

here=$(cd "$(dirname "$0")" && pwd)
cache=${XDG_CACHE_HOME:-$HOME/.cache}/velloran/web
# Source packages (their Debian names) in build order.
sources=(zlib libpng1.6 freetype pixman cairo harfbuzz libunibreak libsdl2)
# Built when its source arrives; else the game breaks lines with its own rules (the mirror
# here has lost libunibreak's tarball).
optional=" libunibreak "

# emscripten's node scripts need Debian's node modules; its packaged cache is read-only and
# holds every system library the game needs (libc, libc++, the OpenAL JS library).
export NODE_PATH=/usr/share/nodejs
export EMCC_SKIP_SANITY_CHECK=1

# A private apt view with deb-src entries derived from the machine's own Debian entries, so
# `apt-get source` works without touching the system's apt configuration.
aptdir=$cache/apt
mkdir -p "$aptdir/sources.list.d" "$aptdir/lists/partial" "$aptdir/archives/partial"
python3 - "$aptdir/sources.list.d/debian-src.sources" <<'EOF'
import glob, re, sys
stanzas = []
# One-line entries (sources.list) and deb822 files (*.sources); only Debian's own archives
# carry source packages the way apt-get source wants them.
for path in ["/etc/apt/sources.list"] + sorted(glob.glob("/etc/apt/sources.list.d/*.list")):
    try:
        lines = open(path).read().splitlines()
    except OSError:
        continue
    for line in lines:
        m = re.match(r"\s*deb\s+(\[[^\]]*\]\s+)?(\S+)\s+(\S+)\s+(.*)", line)
        if m:
            stanzas.append({"URIs": m.group(2), "Suites": m.group(3), "Components": m.group(4).split("#")[0].strip()})
for path in sorted(glob.glob("/etc/apt/sources.list.d/*.sources")):
    for block in open(path).read().split("\n\n"):
        fields = {}
        for line in block.splitlines():
            if line.startswith("#") or ":" not in line:
                continue
            key, value = line.split(":", 1)
            fields[key.strip()] = value.strip()
        if "deb" in fields.get("Types", "").split() and fields.get("URIs"):
            stanzas.append(fields)
out = []
for s in stanzas:
    uri = s["URIs"]
    if not re.search(r"/debian(-security)?/?$", uri):
        continue
    text = "Types: deb-src\nURIs: %s\nSuites: %s\nComponents: %s\n" % (uri, s["Suites"], s.get("Components", "main"))
    if s.get("Signed-By"):
        text += "Signed-By: %s\n" % s["Signed-By"]
    out.append(text)
if not out:
    sys.exit("no Debian archive among the apt sources to take source packages from")
open(sys.argv[1], "w").write("\n".join(out))
EOF
apt_private=(-o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$aptdir/sources.list.d"
  -o "Dir::State::Lists=$aptdir/lists" -o "Dir::Cache::Archives=$aptdir/archives"
  -o Dir::Cache::pkgcache= -o Dir::Cache::srcpkgcache=)
[ "$(id -u)" -ne 0 ] || apt_private+=(-o APT::Sandbox::User=root)
# The lists are refreshed once a day at most.
if [ -z "$(find "$aptdir/lists" -maxdepth 1 -name '*Sources*' -mtime -1 2>/dev/null)" ]; then
  apt-get "${apt_private[@]}" -q update >&2
fi

versions=""
for src in "${sources[@]}"; do
  v=$(apt-cache "${apt_private[@]}" showsrc "$src" | sed -n 's/^Version: //p' | sort -V | tail -1)
  [ -n "$v" ] || { echo "no source package $src in the apt sources" >&2; exit 1; }
  versions+="$src=$v "
done
emver=$(dpkg-query -W -f='${Version}' emscripten)
# Raise the recipe's number with every change to how the libraries are built below.
recipe=3
key=$(echo "$versions emscripten=$emver recipe=$recipe" | sha256sum | cut -c1-16)
root=$cache/$key
prefix=$root/prefix
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

echo "Building the web libraries into $root ($versions)" >&2
started=$(date +%s)
# Each library leaves a stamp, so a build broken off goes on where it stopped.
mkdir -p "$root/src" "$prefix/lib/pkgconfig" "$prefix/include"
cd "$root/src"

# The orig tarball is enough: the Debian diff is packaging (and may 404 on a mirror).
# A mirror may lack a pocket (security updates): the newest version that arrives is taken.
fetch() {
  local src=$1 orig="" ver
  mkdir -p "$src" && cd "$src"
  for ver in $(apt-cache "${apt_private[@]}" showsrc "$src" | sed -n 's/^Version: //p' | sort -rV -u); do
    apt-get "${apt_private[@]}" -q source --download-only "$src=$ver" >>../log-fetch 2>&1 || true
    orig=$(ls "${src}_$(echo "${ver#*:}" | sed 's/-[^-]*$//')".orig.tar.* 2>/dev/null | head -1 || true)
    if [ -n "$orig" ]; then
      echo "$src=$ver" >>../fetched
      break
    fi
  done
  if [ -z "$orig" ]; then
    cd ..
    case $optional in *" $src "*) echo "the source of $src did not arrive: left out" >&2; return 0 ;; esac
    echo "the source of $src did not arrive" >&2
    exit 1
  fi
  tar xf "$orig"
  local dir
  dir=$(tar tf "$orig" | awk -F/ 'NR == 1 { print $1 }')
  cd ..
  ln -sfn "$src/$dir" "$src.tree"
}
if [ ! -f fetched.complete ]; then
  rm -f fetched
  for pair in $versions; do
    fetch "${pair%%=*}" "${pair#*=}"
  done
  touch fetched.complete
fi

# Runs one library's build (a function) unless its stamp says it is done; shows the end of
# its log when it fails.
step() {
  local name=$1
  [ ! -f "stamp-$name" ] || return 0
  local began
  began=$(date +%s)
  if ( "build_$name" ) >"log-$name" 2>&1; then
    touch "stamp-$name"
    echo "  $name: $(( $(date +%s) - began )) s" >&2
  else
    echo "building $name failed; the end of $root/src/log-$name:" >&2
    tail -25 "log-$name" >&2
    return 1
  fi
}

export EM_PKG_CONFIG_PATH=$prefix/lib/pkgconfig
flags="-Oz -fno-exceptions"
cmake_common=(-G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel -DCMAKE_INSTALL_PREFIX="$prefix"
  -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags")

cmake_build() {
  local name=$1; shift
  rm -rf "build-$name"
  emcmake cmake -S "$name.tree" -B "build-$name" "${cmake_common[@]}" "$@"
  cmake --build "build-$name" -j "$jobs"
  cmake --install "build-$name"
}

# SDL2's configure runs hundreds of compiler checks: it goes alongside everything else.
build_libsdl2() {
  cmake_build libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF \
    -DSDL_PTHREADS=OFF -DSDL_ATOMIC=OFF
}
step libsdl2 &
sdl_job=$!

# zlib's own configure (the Debian tarball lacks what its CMake file names for Windows).
build_zlib() {
  cd zlib.tree
  CHOST=wasm32 CFLAGS=-Oz emconfigure ./configure --static --prefix="$prefix"
  emmake make -j "$jobs" libz.a
  emmake make install
}
step zlib
build_libpng1.6() {
  cmake_build libpng1.6 -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
  -DZLIB_ROOT="$prefix" -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include" -DM_LIBRARY=
}
step libpng1.6
build_freetype() {
  # Against the zlib above: without one FreeType compiles in a copy of its own, whose
  # names then clash with it at the game's link.
  cmake_build freetype -DFT_REQUIRE_ZLIB=ON -DZLIB_LIBRARY="$prefix/lib/libz.a" \
    -DZLIB_INCLUDE_DIR="$prefix/include" -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}
step freetype

cat >cross.ini <<EOF
[binaries]
c = 'emcc'
cpp = 'em++'
ar = 'emar'
pkgconfig = 'pkg-config'

[host_machine]
system = 'emscripten'
cpu_family = 'wasm32'
cpu = 'wasm32'
endian = 'little'

[built-in options]
c_args = ['-Oz']
EOF
build_pixman() {
  rm -rf build-pixman
  cd pixman.tree
  PKG_CONFIG_PATH=$prefix/lib/pkgconfig meson setup "$root/src/build-pixman" --cross-file "$root/src/cross.ini" \
    --prefix "$prefix" --libdir lib --default-library static --buildtype minsize --wrap-mode=nodownload \
    -Dtests=disabled -Dgtk=disabled -Dlibpng=disabled -Dopenmp=disabled -Dmmx=disabled -Dsse2=disabled \
    -Dssse3=disabled -Dvmx=disabled -Darm-simd=disabled -Dneon=disabled -Dmips-dspr2=disabled \
    -Da64-neon=disabled -Dloongson-mmi=disabled -Diwmmxt=disabled 2>/dev/null ||
  PKG_CONFIG_PATH=$prefix/lib/pkgconfig meson setup "$root/src/build-pixman" --cross-file "$root/src/cross.ini" \
    --prefix "$prefix" --libdir lib --default-library static --buildtype minsize --wrap-mode=nodownload \
    -Dtests=disabled -Dgtk=disabled -Dlibpng=disabled -Dopenmp=disabled
  ninja -C "$root/src/build-pixman" -j "$jobs" install
}
step pixman

# cairo: autotools as shipped (no autoreconf); only the image surface, FreeType without
# fontconfig, PNG for the game's pictures.
build_cairo() {
  cd cairo.tree
  # cairo hands two-argument line_to functions to the spline code, which calls them with
  # three; WebAssembly traps on a call through a pointer of another type. Each gets a
  # wrapper of the right type (cairo 1.17 does the same).
  python3 - <<'PATCH'
import re
sites = {
    "src/cairo-path-fill.c": ["_cairo_filler_line_to"],
    "src/cairo-path-in-fill.c": ["_cairo_in_fill_line_to"],
    "src/cairo-path-stroke-traps.c": ["line_to_dashed"],
    "src/cairo-path-stroke.c": ["_cairo_stroker_line_to_dashed", "_cairo_stroker_line_to"],
}
def wrapper(name):
    return ("\nstatic cairo_status_t\n%s_at_tangent (void *closure, const cairo_point_t *point,"
            " const cairo_slope_t *tangent)\n{\n    (void) tangent;\n    return %s (closure, point);\n}\n" % (name, name))
for path, names in sites.items():
    text = open(path).read()
    if "_at_tangent" in text:
        continue
    for name in names:
        # The wrapper goes right after the function's body (the first "\n}\n" after its definition).
        start = re.search(r"\n%s \(" % re.escape(name), text).start()
        end = text.index("\n}\n", start) + 3
        text = text[:end] + wrapper(name) + text[end:]
        text = re.sub(r"\(cairo_spline_add_point_func_t\) ?%s\b" % re.escape(name), name + "_at_tangent", text)
    open(path, "w").write(text)
path = "src/cairo-path-fixed.c"
text = open(path).read()
if "_cpf_spline_point" not in text:
    text = text.replace("static cairo_status_t\n_cpf_curve_to (",
        "static cairo_status_t\n_cpf_spline_point (void *closure, const cairo_point_t *point,"
        " const cairo_slope_t *tangent)\n{\n    cpf_t *cpf = closure;\n    (void) tangent;\n"
        "    return cpf->line_to (cpf->closure, point);\n}\n\nstatic cairo_status_t\n_cpf_curve_to (", 1)
    text = re.sub(r"\(cairo_spline_add_point_func_t\)cpf->line_to,\s*cpf->closure,", "_cpf_spline_point, cpf,", text)
    open(path, "w").write(text)
PATCH
  touch aclocal.m4 configure config.h.in
  find . -name Makefile.in -exec touch {} +
  cp /usr/share/misc/config.sub /usr/share/misc/config.guess build/ 2>/dev/null || true
  ax_cv_c_float_words_bigendian=no \
  CFLAGS="-Oz -DCAIRO_NO_MUTEX=1" CPPFLAGS="-I$prefix/include" LDFLAGS="-L$prefix/lib" \
  emconfigure ./configure --host=wasm32-unknown-emscripten --prefix="$prefix" \
    --enable-static --disable-shared --enable-ft --disable-fc --enable-png \
    --disable-xlib --disable-xcb --disable-xlib-xrender --disable-quartz --disable-win32 \
    --disable-gl --disable-glesv2 --disable-script --disable-ps --disable-pdf --disable-svg \
    --disable-interpreter --disable-trace --disable-symbol-lookup --disable-gobject \
    --disable-full-testing --disable-valgrind --without-x
  emmake make -j "$jobs" -C src
  emmake make -C src install
}
step cairo
build_harfbuzz() {
  cmake_build harfbuzz -DHB_HAVE_FREETYPE=ON -DHB_HAVE_GLIB=OFF -DHB_HAVE_ICU=OFF -DHB_HAVE_GRAPHITE2=OFF \
    -DHB_HAVE_GOBJECT=OFF -DHB_BUILD_SUBSET=OFF -DHB_BUILD_UTILS=OFF -DCMAKE_CXX_FLAGS="$flags -DHB_LEAN -fno-rtti"
}
step harfbuzz

build_libunibreak() {
  cd libunibreak.tree
  find . -name Makefile.in -exec touch {} +
  touch aclocal.m4 configure
  CFLAGS=-Oz emconfigure ./configure --host=wasm32-unknown-emscripten --prefix="$prefix" \
    --enable-static --disable-shared
  emmake make -j "$jobs"
  emmake make install
}
[ ! -e libunibreak.tree ] || step libunibreak

wait "$sdl_job"

# A threaded library would make the game's link ask for shared memory, which single-threaded
# SDL2 refuses: no pkg-config file may carry -pthread.
sed -i -e 's/ -pthread//g' -e 's/ -sPTHREAD_POOL_SIZE=[^ ]*//g' "$prefix"/lib/pkgconfig/*.pc
{ cat fetched; echo "emscripten=$emver"; } >"$prefix/.versions"
echo "built in $(( $(date +%s) - started )) s" >"$prefix/.took"
touch "$prefix/.complete"
echo "The web libraries took $(( $(date +%s) - started )) s" >&2
echo "$prefix"
