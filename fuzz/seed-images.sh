#!/usr/bin/env bash
# Seeds the images corpus with small valid images: TGA files of each kind the
# reader takes and PNG files of every colour type, made by a small generator
# built with libpng. Usage: seed-images.sh CORPUS
set -euo pipefail
cd "$(dirname "$0")/.."
corpus=$(cd "$1" && pwd)
cmake --build build-fuzz --target seed_images >/dev/null
build-fuzz/bin/seed_images "$corpus"
