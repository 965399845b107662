#!/usr/bin/env bash
# cpack -G DEB from the build folder BUILD into OUT: the package holds
# exactly FILES under /usr, depends on the libraries the program links and on
# those it opens only when sound starts, and is unpacked into OUT/tree.
set -euo pipefail
build=$1 out=$2
read -ra files <<<"$3"

fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$out"
mkdir -p "$out"
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$out" >"$out/cpack.log" 2>&1 ||
    fail "cpack failed: $(tail -n 20 "$out/cpack.log")"
debs=("$out"/*.deb)
((${#debs[@]} == 1)) || fail "cpack made ${#debs[@]} packages"
deb=${debs[0]}

listed=$(dpkg-deb --contents "$deb" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./usr/||' | sort)
expected=$(printf '%s\n' "${files[@]}" | sort)
[[ $listed == "$expected" ]] || fail "the package holds"$'\n'"$listed"$'\n'"not"$'\n'"$expected"

[[ $(dpkg-deb --field "$deb" Package) == chompalot ]] || fail "the package is not named chompalot"
depends=$(dpkg-deb --field "$deb" Depends)
# One name a dependency: "name (>= version)" or a bare name.
names=$(tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/ .*//')
for needed in libsdl2-2.0-0 libsdl2-mixer-2.0-0 libqt6core6 libqt6gui6 libqt6widgets6 libjpeg62-turbo libx11-6 \
    libc6 libstdc++6 fonts-liberation2; do
    grep -qxF "$needed" <<<"$names" || fail "the package does not depend on $needed: $depends"
done

dpkg-deb --extract "$deb" "$out/tree"
entry=$out/tree/usr/share/applications/example.quillbeck.chompalot.desktop
grep -qx 'Exec=/usr/bin/chompalot' "$entry" && grep -qx 'Path=/usr/share/chompalot' "$entry" ||
    fail "the packaged desktop entry does not name /usr: $(cat "$entry")"
echo "$(basename "$deb"): ${#files[@]} files; Depends: $depends"
