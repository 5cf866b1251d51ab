#!/usr/bin/env bash
# The engine under AddressSanitizer and UndefinedBehaviorSanitizer: builds the
# core, the kova tool, the engine and command tests and the fuzz target in a
# separate clang tree (build-san/, only what this pass needs), runs those tests
# ("nucleo"), then fuzzes the structure analysis for a bounded time.
#   scripts/sanitizadores.sh [SEGUNDOS_DE_FUZZING]   (default 300)
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
segundos="${1:-300}"
dir="$raiz/build-san"
"$raiz/scripts/instala-pacotes.sh"
refs=""
[ -d "$raiz/../shared/data" ] && refs="$(cd "$raiz/../shared/data" && pwd)"
# A fault of either sanitizer ends the process at once; vptr checks need every
# library instrumented (Qt is not), so they stay off.
san="-fsanitize=address,undefined -fno-sanitize=vptr -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
CC=clang CXX=clang++ cmake -S "$raiz" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKOVA_FUZZ=ON -DKOVA_BENCH=OFF -DKOVA_REFERENCIAS="$refs" \
  -DCMAKE_C_FLAGS="$san -fsanitize=fuzzer-no-link" -DCMAKE_CXX_FLAGS="$san -fsanitize=fuzzer-no-link" \
  -DCMAKE_EXE_LINKER_FLAGS="$san" -DCMAKE_SHARED_LINKER_FLAGS="$san" >/dev/null

# The engine and command tests (the installation test needs the desktop program: left to the main pass).
testes=()
for t in "$raiz"/tests/core/tst_*.cpp; do
  n="$(basename "$t" .cpp)"
  [ "$n" = tst_instalacao ] || testes+=("$n")
done
cmake --build "$dir" --parallel "$(nproc)" --target kova fuzz_analise_estrutura "${testes[@]}"

export ASAN_OPTIONS="detect_leaks=0:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cd "$dir"
ctest --output-on-failure --parallel "$(nproc)" -L '^nucleo$' -E '^tst_instalacao$'

corpus="$dir/corpus-analise"
mkdir -p "$corpus"
KOVA_FUZZ_SEMENTES="$corpus" "$dir/bin/fuzz_analise_estrutura" -max_total_time="$segundos" -timeout=20 \
  -max_len=8000 -rss_limit_mb=2048 "$corpus"
