#!/usr/bin/env bash
# Builds the fuzz targets (fuzz/*_fuzz.cpp) with clang's libFuzzer and
# AddressSanitizer in build-fuzz/, makes a small seed corpus for each and runs
# every target for a short time: a smoke test that the parsers survive
# hostile input. A crash leaves its input in build-fuzz/crashes/<target>/.
#
#   bash scripts/fuzz.sh               # every target, 10 s each
#   bash scripts/fuzz.sh 600 prefs_db  # one target (name without _fuzz) for 10 minutes
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_EACH="${1:-10}"
ONLY="${2:-}"
JOBS="${JOBS:-6}"
command -v clang++ >/dev/null || { echo "fuzz.sh needs clang (Debian package clang)" >&2; exit 2; }

B=build-fuzz
if [ ! -f "$B/build.ninja" ]; then
  launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  cmake -S . -B "$B" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DTRACTOR_FUZZ=ON -DTRACTOR_BUILD_TESTS=OFF -DTRACTOR_BUILD_BENCH=OFF "${launcher[@]}" >/dev/null
fi
targets=()
for f in fuzz/*_fuzz.cpp; do
  t="$(basename "$f" .cpp)"
  [ -z "$ONLY" ] || [ "$t" = "${ONLY}_fuzz" ] || continue
  targets+=("$t")
done
[ ${#targets[@]} -gt 0 ] || { echo "no fuzz target named ${ONLY}_fuzz" >&2; exit 2; }
nice -n 5 ninja -C "$B" -j "$JOBS" "${targets[@]}"

# Seeds: one good input of each kind, so the fuzzer starts from real files.
seeds="$B/seeds"
mkdir -p "$seeds"/{color_string,content_loader,png_decal,mp3_music,script_parser,prefs_db}_fuzz
printf '1,0.5,0,1,0,0.5' > "$seeds/color_string_fuzz/paint"
printf '0.3333333,0.25,0.125,1,1,0' > "$seeds/color_string_fuzz/thirds"
cp content/materials/paint.json "$seeds/content_loader_fuzz/" 2>/dev/null || true
find content/items -name '*.json' | head -3 | xargs -r cp -t "$seeds/content_loader_fuzz/"
printf 'wait 0.5\ntap Garage/Play\nkey escape\nframes 3\nscreenshot /tmp/x.png\nquit\n' > "$seeds/script_parser_fuzz/script"
if command -v python3 >/dev/null; then
  python3 - "$seeds/png_decal_fuzz/decal.png" <<'PY'
import struct, sys, zlib
w, h = 8, 4
raw = b"".join(b"\0" + b"".join(bytes((x * 30 % 256, y * 60 % 256, 128, 255)) for x in range(w)) for y in range(h))
def chunk(t, d): return struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d))
png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)) + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b"")
open(sys.argv[1], "wb").write(png)
PY
fi
if command -v sox >/dev/null && command -v lame >/dev/null && [ ! -f "$seeds/mp3_music_fuzz/tone.mp3" ]; then
  sox -n -r 22050 -c 1 "$seeds/tone.wav" synth 0.2 sine 440 2>/dev/null &&
    lame --quiet -b 32 "$seeds/tone.wav" "$seeds/mp3_music_fuzz/tone.mp3" || true
fi
if command -v sqlite3 >/dev/null && [ ! -f "$seeds/prefs_db_fuzz/prefs.db" ]; then
  sqlite3 "$seeds/prefs_db_fuzz/prefs.db" "PRAGMA journal_mode=DELETE;
    CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value);
    INSERT INTO prefs VALUES ('TOTAL_CURRENCY', 0, 1234), ('Music_Volume', 1, 0.5),
                             ('T_BUMPER_COLOR', 2, '1,0,0,1,0,0.5');" >/dev/null
fi

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"  # leaks: the sanitizer suite checks those
status=0
for t in "${targets[@]}"; do
  corpus="$B/corpus/$t"
  crashes="$B/crashes/$t"
  mkdir -p "$corpus" "$crashes"
  echo "== $t: ${SECONDS_EACH}s"
  if ! "$B/fuzz/$t" "$corpus" "$seeds/$t" -max_total_time="$SECONDS_EACH" -max_len=65536 -timeout=10 \
      -rss_limit_mb=2048 -artifact_prefix="$crashes/" -print_final_stats=1 > "$B/$t.log" 2>&1; then
    echo "   FAILED: see $B/$t.log; the input is in $crashes/"
    tail -n 30 "$B/$t.log"
    status=1
  else
    grep -E "^stat::number_of_executed_units|^#[0-9]+.*DONE" "$B/$t.log" | tail -n 2 | sed 's/^/   /'
  fi
done
exit $status
