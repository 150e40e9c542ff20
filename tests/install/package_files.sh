#!/usr/bin/env bash
# The Debian package made from this build holds exactly the files an install holds, and its
# program's --version is the package's version.
#   package_files.sh BUILD_DIR
set -euo pipefail
build=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cmake --install "$build" --prefix "$tmp/prefix" >/dev/null
# gzip: quicker than the release package's xz, and the same files.
cpack --config "$build/CPackConfig.cmake" -B "$tmp/deb" -D CPACK_DEBIAN_COMPRESSION_TYPE=gzip >/dev/null
deb=$(ls "$tmp"/deb/*.deb)

(cd "$tmp/prefix" && find . ! -type d | sed 's|^\./||' | sort) >"$tmp/installed"
dpkg-deb -c "$deb" | awk '{print $6}' | grep -v '/$' | sed 's|^\./usr/||' | sort >"$tmp/packaged"
if ! diff -u "$tmp/installed" "$tmp/packaged"; then
    echo "the package's files (+) differ from the install's (-)"
    exit 1
fi

version=$(dpkg-deb -f "$deb" Version)
said=$("$tmp/prefix/bin/hillhaul" --version)
[ "$said" = "hillhaul $version" ] || { echo "the program says \"$said\", the package is $version"; exit 1; }
