#!/usr/bin/env bash
# Seeds the archives corpus with small valid archives: PAK (stored and
# compressed members, with and without a password) and ZIP (stored and
# deflated, folders, a comment). Usage: seed-archives.sh CORPUS
set -euo pipefail
cd "$(dirname "$0")/.."
corpus=$(cd "$1" && pwd)
cmake --build build-fuzz --target pak >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/in/data/gfx"
printf 'game_title = Vorbo\r\ngame_version = 1.0\r\n' > "$work/in/data/vorbo.inf"
printf 'short' > "$work/in/readme.txt"
head -c 600 /dev/zero | tr '\0' 'a' > "$work/in/data/gfx/flat.tga"
: > "$work/in/empty.bin"
build-fuzz/bin/pak create "$corpus/plain.pak" "$work/in"
build-fuzz/bin/pak create "$corpus/password.pak" "$work/in" --password secret
(cd "$work/in" && zip -qr -X "$corpus/deflated.zip" . && zip -qr -X -0 "$corpus/stored.zip" . &&
  echo "a comment" | zip -qz "$corpus/deflated.zip")
