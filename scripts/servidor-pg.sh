#!/usr/bin/env bash
# A throw-away PostgreSQL server for the tests and benchmarks.
#   scripts/servidor-pg.sh inicia PASTA [CERTIFICADO CHAVE]
#                                         starts a server whose files live in PASTA
#                                         (created) and prints the environment
#                                         (PGHOST, PGPORT, PGUSER, PGDATABASE) to use it;
#                                         with a certificate and its key it also
#                                         accepts TLS connections (ssl=on)
#   scripts/servidor-pg.sh para PASTA     stops it and removes PASTA
# It listens on 127.0.0.1 only, at a free port, and trusts local connections
# of its one user "kova". Run as root, the server runs as the "postgres" user.
set -euo pipefail
acao="${1:-}"
pasta="${2:-}"
certificado="${3:-}"
chave="${4:-}"
[ -n "$acao" ] && [ -n "$pasta" ] || { echo "uso: $0 inicia PASTA [CERTIFICADO CHAVE] | para PASTA" >&2; exit 2; }
bin="$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)"
[ -x "$bin/initdb" ] || { echo "PostgreSQL não instalado (pacote postgresql)" >&2; exit 1; }

como_servidor() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

porta_livre() {
  python3 - <<'PY'
import socket
s = socket.socket()
s.bind(("127.0.0.1", 0))
print(s.getsockname()[1])
s.close()
PY
}

case "$acao" in
inicia)
  mkdir -p "$pasta"
  [ "$(id -u)" -eq 0 ] && chown postgres "$pasta"
  como_servidor "$bin/initdb" -D "$pasta/dados" -U kova --auth=trust -E UTF8 --locale=C.UTF-8 >"$pasta/initdb.log" 2>&1 \
    || { cat "$pasta/initdb.log" >&2; exit 1; }
  porta="$(porta_livre)"
  tls=""
  if [ -n "$certificado" ]; then
    # The server reads its key only when the key is its own and private.
    install -m 0644 "$certificado" "$pasta/servidor.crt"
    install -m 0600 "$chave" "$pasta/servidor.key"
    [ "$(id -u)" -eq 0 ] && chown postgres "$pasta/servidor.crt" "$pasta/servidor.key"
    tls="-c ssl=on -c ssl_cert_file='$pasta/servidor.crt' -c ssl_key_file='$pasta/servidor.key'"
  fi
  como_servidor "$bin/pg_ctl" -D "$pasta/dados" -l "$pasta/servidor.log" -w -t 60 \
    -o "-c listen_addresses=127.0.0.1 -c port=$porta -c unix_socket_directories='$pasta' -c fsync=off -c max_connections=200 $tls" start >/dev/null \
    || { cat "$pasta/servidor.log" >&2; exit 1; }
  "$bin/createdb" -h 127.0.0.1 -p "$porta" -U kova kova
  echo "export PGHOST=127.0.0.1 PGPORT=$porta PGUSER=kova PGDATABASE=kova"
  ;;
para)
  if [ -f "$pasta/dados/postmaster.pid" ]; then
    como_servidor "$bin/pg_ctl" -D "$pasta/dados" -m immediate -w stop >/dev/null 2>&1 || true
  fi
  rm -rf "$pasta"
  ;;
*)
  echo "uso: $0 inicia PASTA [CERTIFICADO CHAVE] | para PASTA" >&2; exit 2 ;;
esac
