#!/usr/bin/env bash
# The menu entry passes desktop-file-validate.
#   desktop_entry.sh ENTRY
set -euo pipefail
entry=$1
out=$(desktop-file-validate "$entry" 2>&1 || true)
# Debian 12's validator knows the entry format up to 1.4 (its --help names the version it checks);
# the single-window key and the version that defines it are 1.5's, and those two lines are all it
# may say about them.
if desktop-file-validate --help | grep -qE "Desktop Entry [[:alpha:]]+ 1\.4"; then
    out=$(printf '%s\n' "$out" | grep -v -F -e 'value "1.5" for key "Version" in group "Desktop Entry" is not a known version' \
        -e 'file contains key "SingleMainWindow" in group "Desktop Entry", but keys extending the format should start with "X-"' || true)
fi
if [ -n "$out" ]; then
    printf 'desktop-file-validate:\n%s\n' "$out"
    exit 1
fi

