#!/usr/bin/env bash
# Builds the Debian package from the build folder given, unpacks it into a
# temporary root and runs the packaged programs from there: a connection
# file, the demo database, and the collector offscreen up to its login.
# Then lintian's verdict (when lintian is installed) and, as root, the
# package's life in a private dpkg root: install, a site's own sound,
# upgrade, purge.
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
for d in libqt6sql6-sqlite libqt6sql6-psql libqt6widgets6 libqt6multimedia6 libc6 adduser; do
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
         usr/share/man/man1/coletor-db.1.gz usr/share/doc/coletor/copyright \
         usr/share/doc/coletor/changelog.gz usr/share/doc/coletor/guia-do-site.md; do
  [ -s "$raiz/$f" ] || falha "arquivo $f"
done
# The site guide is the README's section, word for word.
awk '/^## Installing at a site/{p=1} p&&/^## /&&!/^## Installing at a site/{exit} p' "$fonte/README.md" \
  | diff - "$raiz/usr/share/doc/coletor/guia-do-site.md" >/dev/null || falha "guia-do-site.md difere do README"
zcat "$raiz/usr/share/doc/coletor/changelog.gz" | head -n 1 | grep -q "^coletor ($versao)" || falha "changelog"
dpkg-deb --ctrl-tarfile "$deb" | tar -t | grep postrm >/dev/null || falha "postrm"
dpkg-deb --ctrl-tarfile "$deb" | tar -t | grep conffiles >/dev/null || falha "conffiles"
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

if command -v lintian >/dev/null; then
  lintian --fail-on error,warning "$deb" >"$tmp/lintian.out" 2>&1 \
    || { cat "$tmp/lintian.out"; falha "lintian"; }
  echo "ok: lintian sem erros nem avisos"
else
  echo "lintian ausente: veredito não verificado"
fi

# The package's life in a private dpkg root (maintainer scripts run outside
# a chroot with DPKG_ROOT set; they leave the host's groups alone).
if [ "$(id -u)" -eq 0 ]; then
  R="$tmp/dpkg"
  mkdir -p "$R/var/lib/dpkg/info" "$R/var/lib/dpkg/updates" "$R/var/log"
  touch "$R/var/lib/dpkg/status"
  dpkgr() { dpkg --root="$R" --force-script-chrootless --force-depends --log=/dev/null "$@" >>"$tmp/dpkg.log" 2>&1 \
              || { cat "$tmp/dpkg.log"; falha "dpkg $*"; }; }
  dpkgr -i "$deb"
  [ "$(stat -c %a "$R/var/log/coletor")" = 2770 ] || falha "pasta do log sem setgid"
  printf 'som do site' >"$R/etc/coletor/sound/ok.wav"
  printf 'senha' >"$R/etc/coletor/CntPrincipal.Udl"
  printf 'dia' >"$R/var/log/coletor/Log20261213.txt"
  printf 'banco' >"$R/var/lib/coletor/armazem.db"
  dpkgr -i "$deb"   # the upgrade
  [ "$(cat "$R/etc/coletor/sound/ok.wav")" = "som do site" ] || falha "a atualização trocou o som do site"
  [ -f "$R/etc/coletor/CntPrincipal.Udl" ] && [ -f "$R/var/log/coletor/Log20261213.txt" ] || falha "atualização"
  dpkgr -r coletor
  [ "$(cat "$R/etc/coletor/sound/ok.wav")" = "som do site" ] || falha "a remoção levou o som do site"
  dpkgr -P coletor
  [ ! -e "$R/etc/coletor" ] || falha "purge deixou /etc/coletor: $(find "$R/etc/coletor")"
  [ ! -e "$R/var/log/coletor" ] || falha "purge deixou os logs"
  [ "$(cat "$R/var/lib/coletor/armazem.db")" = banco ] || falha "purge levou o banco"
  echo "ok: instalação, atualização e purge num dpkg à parte"
fi
