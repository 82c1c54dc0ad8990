#!/usr/bin/env bash
# Installs the Debian 12 packages the build and the tests need, when missing.
set -euo pipefail
pacotes=(cmake g++ make ccache qt6-base-dev libqt6sql6-sqlite libqt6sql6-psql qt6-multimedia-dev libsqlite3-dev libpq-dev)
# The package needs dpkg-shlibdeps (dpkg-dev); the tests build the package
# and ask lintian about it.
case "${1:-}" in
  --testes) pacotes+=(postgresql dpkg-dev file lintian) ;;
  --pacote) pacotes+=(dpkg-dev file) ;;
esac
faltam=()
for p in "${pacotes[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || faltam+=("$p")
done
[ ${#faltam[@]} -eq 0 ] && exit 0
echo "Instalando: ${faltam[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${faltam[@]}"
