#!/usr/bin/env bash
# Builds, creates the demo warehouse database beside the program when there
# is none (or brings it up to date), and starts the collector.
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
"$raiz/scripts/dependencias.sh"
# Only what runs here; the test programs are built by testar.sh.
"$raiz/scripts/compilar.sh" coletor coletor-db
bin="$raiz/build/bin"
"$bin/coletor-db" --pasta "$bin" demo
# The updater passes -zq; without it the program refuses to start. It starts
# in its own folder, where it finds its sounds.
cd "$bin"
exec "$bin/coletor" -zq "$@"
