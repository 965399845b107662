#!/usr/bin/env bash
# scripts/package of SOURCE, built in OUT/build: the package holds exactly
# FILES under /usr, depends on the libraries the program links, on those it
# opens only when sound starts and on the desktop's opener, is version
# 1.00-1 (above the 1.0 packages made before), and is unpacked into OUT/tree.
set -euo pipefail
source_dir=$1 out=$2
read -ra files <<<"$3"

fail() { echo "FAIL: $*" >&2; exit 1; }

# The build folder is kept from run to run: only what changed is rebuilt.
rm -rf "$out/tree" "$out"/*.deb
mkdir -p "$out"
deb=$(CHOMPALOT_JOBS=4 "$source_dir/scripts/package" "$out/build" 2>"$out/package.log") ||
    fail "scripts/package failed: $(tail -n 20 "$out/package.log")"
cp "$deb" "$out/"
deb=$out/$(basename "$deb")

listed=$(dpkg-deb --contents "$deb" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./usr/||' | sort)
expected=$(printf '%s\n' "${files[@]}" | sort)
[[ $listed == "$expected" ]] || fail "the package holds"$'\n'"$listed"$'\n'"not"$'\n'"$expected"

[[ $(dpkg-deb --field "$deb" Package) == chompalot ]] || fail "the package is not named chompalot"
version=$(dpkg-deb --field "$deb" Version)
[[ $version == 1.00-1 ]] || fail "the package's version is $version, not 1.00-1"
dpkg --compare-versions "$version" gt 1.0 || fail "$version does not replace an installed 1.0"
[[ $(basename "$deb") == "chompalot_${version}_$(dpkg --print-architecture).deb" ]] ||
    fail "the package is named $(basename "$deb")"
depends=$(dpkg-deb --field "$deb" Depends)
# One name a dependency: "name (>= version)" or a bare name.
names=$(tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/ .*//')
for needed in libsdl2-2.0-0 libsdl2-mixer-2.0-0 libqt6core6 libqt6gui6 libqt6widgets6 libjpeg62-turbo libx11-6 \
    libc6 libstdc++6 fonts-liberation2 xdg-utils; do
    grep -qxF "$needed" <<<"$names" || fail "the package does not depend on $needed: $depends"
done

dpkg-deb --extract "$deb" "$out/tree"
entry=$out/tree/usr/share/applications/example.quillbeck.chompalot.desktop
grep -qx 'Exec="/usr/games/chompalot"' "$entry" && grep -qx 'Path=/usr/share/chompalot' "$entry" ||
    fail "the packaged desktop entry does not name /usr/games and the run folder: $(cat "$entry")"
for command in chompalot chompalot-replay; do
    shown=$("$out/tree/usr/games/$command" --version) || fail "$command --version failed"
    [[ $shown == "$command 1.00" ]] || fail "$command --version printed '$shown', not '$command 1.00'"
done
echo "$(basename "$deb"): ${#files[@]} files; Depends: $depends"
