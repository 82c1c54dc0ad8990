#!/usr/bin/env bash
# Builds the Debian package from the build folder given, unpacks it into a
# temporary root and runs the packaged programs from there: a connection
# file, the demo database, and the collector offscreen up to its login.
set -euo pipefail
build=$1
fonte=$(cd "$(dirname "$0")/../.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
falha() { echo "FALHA: $*" >&2; exit 1; }

cd "$build"
cpack -G DEB -B "$tmp/pacote" >"$tmp/cpack.log" 2>&1 || { cat "$tmp/cpack.log"; falha "cpack"; }
deb=$(ls "$tmp"/pacote/coletor_*.deb)
echo "pacote: $(basename "$deb")"

campo() { dpkg-deb -f "$deb" "$1"; }
[ "$(campo Package)" = coletor ] || falha "nome do pacote"
versao=$(sed -n 's/^project(coletor VERSION \([0-9.]*\).*/\1/p' "$fonte/CMakeLists.txt")
[ "$(campo Version)" = "$versao" ] || falha "versão $(campo Version), esperada $versao"
dep=$(campo Depends)
for d in libqt6sql6-sqlite libqt6sql6-psql libqt6widgets6 libqt6multimedia6 libc6; do
  grep -q "$d" <<<"$dep" || falha "dependência $d ausente: $dep"
done

raiz="$tmp/raiz"
dpkg-deb -x "$deb" "$raiz"
prog="$raiz/usr/lib/coletor"
[ -x "$prog/coletor" ] && [ -x "$prog/coletor-db" ] || falha "programas"
for par in CntPrincipal.Udl=/etc/coletor/CntPrincipal.Udl Coletor.ini=/etc/coletor/Coletor.ini \
           Log=/var/log/coletor sound=/etc/coletor/sound erro.wav=/etc/coletor/erro.wav; do
  [ "$(readlink "$prog/${par%%=*}")" = "${par#*=}" ] || falha "ligação ${par%%=*}"
done
[ "$(readlink "$raiz/usr/bin/coletor-db")" = ../lib/coletor/coletor-db ] || falha "ligação /usr/bin/coletor-db"
for f in etc/coletor/erro.wav etc/coletor/sound/ok.wav etc/coletor/sound/produtoerrado.wav \
         etc/coletor/sound/notfound.wav usr/share/applications/coletor.desktop \
         usr/share/man/man1/coletor-db.1; do
  [ -s "$raiz/$f" ] || falha "arquivo $f"
done
dpkg-deb --ctrl-tarfile "$deb" | tar -t | grep -q conffiles || falha "conffiles"
grep -q '^Exec=/usr/lib/coletor/coletor -zq' "$raiz/usr/share/applications/coletor.desktop" || falha "entrada da área de trabalho"

# The site's files live in /etc, /var: here they are local folders instead.
for l in CntPrincipal.Udl Coletor.ini Log Relatorio sound erro.wav; do rm -f "$prog/$l"; done
cp -r "$raiz/etc/coletor/sound" "$raiz/etc/coletor/erro.wav" "$prog/"
"$prog/coletor-db" --pasta "$prog" conexao sqlite "$tmp/armazem.db" >/dev/null
"$prog/coletor-db" --pasta "$prog" demo >/dev/null

export QT_QPA_PLATFORM=offscreen
(cd "$prog" && exec "$prog/coletor" -zq) >"$tmp/coletor.out" 2>&1 &
pid=$!
for _ in $(seq 1 100); do
  grep -qs "Tela de login aberta" "$prog"/Log/Log*.txt && break
  kill -0 "$pid" 2>/dev/null || { cat "$tmp/coletor.out"; falha "o coletor terminou antes do login"; }
  sleep 0.1
done
grep -qs "Tela de login aberta" "$prog"/Log/Log*.txt || { kill "$pid"; falha "login não apareceu"; }
kill "$pid"
wait "$pid" 2>/dev/null || true
echo "ok: o coletor do pacote chegou ao login"
