#!/usr/bin/env bash
# Builds and runs the whole test suite.
#   scripts/testa.sh [--postgresql] [CTEST ARGUMENTS...]
# With --postgresql the engine and command tests (label "nucleo") and the
# windows' test of the office mode (label "servidor") run a second time
# against a throw-away PostgreSQL server that this script starts (and stops
# whatever the outcome), or against the server the PG* variables name
# when KOVA_PG_SERVIDOR=externo. Tests listed in tests/pendentes-postgresql.txt
# are left out of that second run.
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
postgresql=0
if [ "${1:-}" = "--postgresql" ]; then
  postgresql=1
  shift
fi
"$raiz/scripts/compila.sh"
cd "$raiz/build"
ctest --output-on-failure --parallel "$(nproc)" "$@"
[ "$postgresql" -eq 1 ] || exit 0

if [ "${KOVA_PG_SERVIDOR:-}" != "externo" ]; then
  pasta="$(mktemp -d /tmp/kova-pg.XXXXXX)"
  trap '"$raiz/scripts/servidor-pg.sh" para "$pasta"' EXIT
  eval "$("$raiz/scripts/servidor-pg.sh" inicia "$pasta")"
fi
pendentes="$(grep -vE '^\s*(#|$)' "$raiz/tests/pendentes-postgresql.txt" | paste -sd'|' || true)"
KOVA_BANCO=postgresql ctest --output-on-failure --parallel "$(nproc)" -L '^(nucleo|servidor)$' ${pendentes:+-E "^($pendentes)\$"} "$@"
