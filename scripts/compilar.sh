#!/usr/bin/env bash
# Configures and builds into build/ (two jobs: the terminals we build on are
# small); given targets, builds only those.
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
cmake -S "$raiz" -B "$raiz/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
alvos=()
for alvo in "$@"; do alvos+=(--target "$alvo"); done
cmake --build "$raiz/build" -j2 "${alvos[@]}"
