#!/usr/bin/env bash
# Every test, on SQLite and on a throwaway PostgreSQL started here on a
# private socket and stopped afterwards.
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
"$raiz/scripts/dependencias.sh" --testes
"$raiz/scripts/compilar.sh"

PGBIN=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -n 1)
D=$(mktemp -d)
como_pg=()
if [ "$(id -u)" -eq 0 ]; then
  chown postgres "$D"
  como_pg=(runuser -u postgres --)
fi
parar() {
  "${como_pg[@]}" "$PGBIN/pg_ctl" -D "$D/data" -m fast -w stop >/dev/null 2>&1 || true
  rm -rf "$D"
}
trap parar EXIT
"${como_pg[@]}" "$PGBIN/initdb" -D "$D/data" -A trust -U postgres >/dev/null
"${como_pg[@]}" "$PGBIN/pg_ctl" -D "$D/data" -l "$D/log" -w \
  -o "-k $D -c listen_addresses='' -c fsync=off" start >/dev/null
export COLETOR_TEST_PG="host=$D user=postgres dbname=postgres"

cd "$raiz/build"
ctest --output-on-failure -j2 "$@"
