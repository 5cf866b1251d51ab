#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need.
set -euo pipefail
cd "$(dirname "$0")"
mapfile -t pacotes < <(grep -vE '^\s*(#|$)' pacotes.txt)
faltam=()
for p in "${pacotes[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || faltam+=("$p")
done
# Node.js with npm may come from another source than Debian; take Debian's only when absent.
command -v npm >/dev/null 2>&1 || faltam+=(nodejs npm)
[ ${#faltam[@]} -eq 0 ] && exit 0
sudo_cmd=""
[ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
$sudo_cmd apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${faltam[@]}"
