#!/usr/bin/env bash
# Install folders chosen at configure time, as a distribution's games are
# laid out: SOURCE configured anew in OUT with BINDIR games and LIBEXECDIR
# lib/games, given the program built in BUILD, installs the command to
# games/, the program to lib/games/chompalot/, and a desktop entry that names
# them; the command, given in another folder, runs the program.
set -euo pipefail
source_dir=$1 build=$2 out=$3
fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$out"
cmake -S "$source_dir" -B "$out/build" -DCMAKE_INSTALL_BINDIR=games -DCMAKE_INSTALL_LIBEXECDIR=lib/games \
    >"$out.log" 2>&1 || fail "configuring failed: $(tail -n 20 "$out.log")"
# Only the install rules are wanted of this tree: the program is the one
# already built, which these folders do not change.
mkdir -p "$out/build/qt" "$out/build/tools/replay"
cp "$build/qt/chompalot" "$out/build/qt/chompalot"
cp "$build/tools/replay/chompalot-replay" "$out/build/tools/replay/chompalot-replay"
cmake --build "$out/build" --target metainfo compressed-documents >/dev/null
prefix=$out/prefix
cmake --install "$out/build" --prefix "$prefix" >/dev/null || fail "cmake --install failed"

[[ -x $prefix/games/chompalot && -x $prefix/lib/games/chompalot/chompalot && ! -e $prefix/bin ]] ||
    fail "the command and the program are not in games/ and lib/games/chompalot/: $(cd "$prefix" && find . -type f | sort)"
entry=$prefix/share/applications/example.quillbeck.chompalot.desktop
grep -qx "Exec=\"$prefix/games/chompalot\"" "$entry" && grep -qx "Path=$prefix/share/chompalot" "$entry" ||
    fail "the desktop entry does not name games/ and the run folder: $(cat "$entry")"
mkdir -p "$out/elsewhere"
version=$(cd "$out/elsewhere" && "$prefix/games/chompalot" --version) || fail "games/chompalot --version failed"
[[ $version == "chompalot "* ]] || fail "games/chompalot --version printed: $version"
echo "games/chompalot: $version"
