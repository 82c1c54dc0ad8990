#!/usr/bin/env bash
# Builds, creates the demo warehouse database beside the program when there
# is none (or brings it up to date), and starts the collector.
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
"$raiz/scripts/dependencias.sh"
"$raiz/scripts/compilar.sh"
bin="$raiz/build/bin"
"$bin/coletor-db" --pasta "$bin" demo
# The updater passes -zq; without it the program refuses to start.
exec "$bin/coletor" -zq "$@"
