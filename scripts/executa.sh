#!/usr/bin/env bash
# Builds and starts the desktop program.
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
"$raiz/scripts/compila.sh"
exec "$raiz/build/bin/plkova" "$@"
