#!/usr/bin/env bash
# Builds the Debian package coletor_<version>_<arch>.deb into build/.
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
"$raiz/scripts/dependencias.sh" --pacote
"$raiz/scripts/compilar.sh" coletor coletor-db coletor_sons
cd "$raiz/build"
cpack -G DEB
ls -1 "$raiz"/build/coletor_*.deb
