#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The tree builds with CMake's default generator (Unix Makefiles) as well
# as with Ninja. What differs between them is what the build itself runs
# besides the compiler: Ninja makes the folders of a custom command's
# outputs, the Makefiles do not. So this configures the tree with the
# default generator in a scratch folder and runs, there, every custom
# command and custom target (CMake's own AUTOMOC targets and those that
# run a program the tree compiles aside), then
# installs the packaging folder's files (the data of the install set, all
# made by custom commands or taken from the sources) into a staging
# folder. The compiler is not run: the rest of the suite builds the same
# sources with Ninja. Arguments: the build directory, the source directory.
set -uo pipefail
source_dir=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# ---- Configure with the default generator -----------------------------------
build="$work/build"
mkdir -p "$build/.cmake/api/v1/query"
touch "$build/.cmake/api/v1/query/codemodel-v2"
env -u CMAKE_GENERATOR cmake -S "$source_dir" -B "$build" -DCMAKE_BUILD_TYPE=Release >"$work/configure.txt" 2>&1 ||
  fail "configure: $(tail -n 20 "$work/configure.txt")"
generator=$(sed -n 's/^CMAKE_GENERATOR:INTERNAL=//p' "$build/CMakeCache.txt")
[ "$generator" = "Unix Makefiles" ] || fail "the default generator is '$generator', not Unix Makefiles"

# ---- Every custom target and custom command ----------------------------------
# From CMake's file API: "target NAME" for each custom target, and
# "output MAKEFILE FILE" for each output of a custom command that a
# compiled target uses (FILE relative to the build folder, made by that
# target's build.make alone, without compiling anything).
python3 - "$build" >"$work/steps.txt" <<'PY' || fail "cannot read CMake's file API reply"
import glob, json, os, sys
build = sys.argv[1]
reply = os.path.join(build, ".cmake/api/v1/reply")
model = json.load(open(glob.glob(os.path.join(reply, "codemodel-v2-*.json"))[0]))
targets = model["configurations"][0]["targets"]
infos = {target["id"]: json.load(open(os.path.join(reply, target["jsonFile"]))) for target in targets}
for info in infos.values():
    name = info["name"]
    if info["type"] == "UTILITY":
        # A custom target that runs a program of the tree (the plans made
        # by qdp) would compile it; its commands make their folders as the
        # others do, and the rest of the suite runs them with Ninja.
        compiled = any(infos[d["id"]]["type"] != "UTILITY" for d in info.get("dependencies", []) if d["id"] in infos)
        if not compiled and not name.endswith("_autogen") and not name.endswith("_autogen_timestamp_deps"):
            print("target", name)
        continue
    makefile = os.path.join(info["paths"]["build"], "CMakeFiles", name + ".dir", "build.make")
    for source in info.get("sources", []):
        path = source["path"]
        if source.get("isGenerated") and path.endswith(".rule"):
            print("output", makefile, os.path.relpath(path[: -len(".rule")], build))
PY
grep -q '^target qd_compressed_docs$' "$work/steps.txt" || fail "the manual pages' target is not among: $(cat "$work/steps.txt")"
while read -r kind first second; do
  if [ "$kind" = target ]; then
    cmake --build "$build" --target "$first" >"$work/step.txt" 2>&1 || fail "target $first: $(tail -n 20 "$work/step.txt")"
  else
    make -C "$build" -f "$first" "$second" >"$work/step.txt" 2>&1 || fail "$second: $(tail -n 20 "$work/step.txt")"
    [ -s "$build/$second" ] || fail "$second was not made"
  fi
done <"$work/steps.txt"

# ---- Install what they made --------------------------------------------------
stage="$work/stage"
DESTDIR="$stage" cmake -DCMAKE_INSTALL_PREFIX=/usr -P "$build/packaging/cmake_install.cmake" >"$work/install.txt" 2>&1 ||
  fail "installing the packaging folder: $(tail -n 20 "$work/install.txt")"
for page in quillday qdp resmod tomus; do
  gzip -t "$stage/usr/share/man/man1/$page.1.gz" 2>/dev/null || fail "$page.1.gz is missing or no gzip file"
done
gzip -t "$stage/usr/share/doc/quillday/changelog.gz" 2>/dev/null || fail "changelog.gz is missing or no gzip file"
echo "PASS"
