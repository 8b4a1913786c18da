#!/usr/bin/env bash
# Every figure of the game against its goals, in one run, printed as the markdown table that
# docs/performance.md carries, with the date, the commit, the machine and its load.
#
# The start and memory figures are ratios to, or amounts above, BareContext (the bare SDL + GL ES 3
# context: the same hidden 720x1280 window opened, cleared, presented once), measured in the same
# run: each round starts the bare context, then each kind of game start, in turn, so that the
# machine's load falls on all alike. The rounds run pinned to two cores (taskset -c 0,1), then to
# four (0-3). All starts share one data folder that a first, unmeasured start has set up: a
# player's second start, with Mesa's shader cache and the game's programs/ filled.
#   - exec to exit of `--headless --seconds 0` (the bare context: exec to exit);
#   - exec to the first frame in which the main menu takes a tap (the game's debug line "main menu
#     takes a tap") against the bare context's exec to its first present; the loading overlay's
#     own wait (waitLoadingScreenForAnim, 1 s of game time) is in it, and a row gives the figure
#     without it;
#   - exec to the first presented frame (the game's "first frame presented" line);
#   - exec to exit of `--no-render --seconds 0`;
#   - peak memory (max RSS) of the start and of level LEVEL played and drawn headless by the
#     autopilot (to its level-complete screen), above the bare context's peak;
#   - simulation speed: game seconds per wall-clock second of ten levels autoplayed without
#     drawing from a fresh data folder, exec to exit (bench/sim-speed.sh).
# Medians over RUNS rounds (the level: LEVEL_RUNS, default RUNS; the simulation: 3). Then, once:
# the frame cost of the busiest levels on core 0 (GameFrameBench, p50 and p99 of each frame timed
# on its own), the draw calls and triangles of the busiest views (DrawCountBench), and the
# installed size (bench/installed-size.sh), and the instructions of one start of each kind
# (valgrind's callgrind), beside those of the game BASELINE names, if it does.
#
# Usage: [BASELINE=<another build's ringroll>] [LEVEL_RUNS=N] bench/figures.sh [RUNS] [LEVEL]
#        (defaults: 20 rounds, level 30)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-20}
level=${2:-30}
level_runs=${LEVEL_RUNS:-$runs}
sim_runs=3
core_sets=("0,1" "0-3")

cmake --preset release >/dev/null
cmake --build --preset release >/dev/null
game=build/release/ringroll
bare=build/release/BareContext
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
prefs=$work/prefs
"$game" --headless --seconds 0 --prefs-dir "$prefs" >/dev/null 2>&1
"$bare" --headless >/dev/null
load_before=$(cut -d' ' -f1-3 /proc/loadavg)

# Nanoseconds since the epoch, without starting a process.
now_ns() {
    local us=${EPOCHREALTIME/[.,]/}
    echo $((us * 1000))
}

# Wall-clock nanoseconds of the game's log line matching $2 in log $1 (stamped to the millisecond).
logged_ns() {
    local stamp
    stamp=$(sed -n "s/^\[\([^]]*\)\].*$2.*/\1/p" "$1" | head -n 1)
    [ -n "$stamp" ] || { echo "figures: no \"$2\" line in the game's log:" >&2; tail -n 5 "$1" >&2; exit 1; }
    date -d "$stamp" +%s%N
}

ms() { echo $((($2 - $1) / 1000000)); }

# One start of each kind on cores $1; each appends one line of numbers to $work/<kind>.<cores>.
start_bare() {
    local t0 t1
    t0=$(now_ns)
    taskset -c "$1" /usr/bin/time -f %M -o "$work/rss" "$bare" --headless >"$work/out"
    t1=$(now_ns)
    echo "$(ms "$t0" "$t1") $(ms "$t0" "$(sed -n 's/^presented_at_ns //p' "$work/out")") $(cat "$work/rss")" \
        >>"$work/bare.$1"
}
start_game() {
    local t0 t1
    t0=$(now_ns)
    SPDLOG_LEVEL=debug taskset -c "$1" /usr/bin/time -f %M -o "$work/rss" \
        "$game" --headless --seconds 0 --prefs-dir "$prefs" >/dev/null 2>"$work/log"
    t1=$(now_ns)
    echo "$(ms "$t0" "$t1") $(ms "$t0" "$(logged_ns "$work/log" "first frame presented")") $(cat "$work/rss")" \
        >>"$work/game.$1"
}
# Runs until the menu has surely taken taps for a while; only the tap line's time counts.
start_to_menu() {
    local t0
    t0=$(now_ns)
    SPDLOG_LEVEL=debug taskset -c "$1" "$game" --headless --seconds 2.5 --prefs-dir "$prefs" >/dev/null 2>"$work/log"
    echo "$(ms "$t0" "$(logged_ns "$work/log" "main menu takes a tap")")" >>"$work/menu.$1"
}
start_no_render() {
    local t0 t1
    t0=$(now_ns)
    taskset -c "$1" "$game" --no-render --seconds 0 --prefs-dir "$prefs" >/dev/null 2>&1
    t1=$(now_ns)
    ms "$t0" "$t1" >>"$work/norender.$1"
}
play_level() {
    taskset -c "$1" /usr/bin/time -f %M -o "$work/rss" "$game" --headless --autoplay --level "$level" --seed 1 \
        --fixed-dt 0.0166667 --prefs-dir "$prefs" >"$work/played" 2>/dev/null
    grep -q "^level $level: won" "$work/played" || { echo "figures: level $level was not won" >&2; exit 1; }
    cat "$work/rss" >>"$work/level.$1"
}
# Game seconds per wall second of ten levels from a fresh data folder, as bench/sim-speed.sh times them.
simulate() {
    taskset -c "$1" bench/sim-speed.sh 10 1 | sed -n 's/^simulation speed \([0-9]*\)x.*/\1/p' >>"$work/sim.$1"
}

# Median of column $2 (default 1) of file $1.
median() {
    cut -d' ' -f"${2:-1}" "$1" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
mb() { awk -v kb="$1" 'BEGIN { printf "%.1f", kb / 1024 }'; }

declare -A cell load
for cores in "${core_sets[@]}"; do
    for _ in $(seq "$runs"); do
        start_bare "$cores"
        start_game "$cores"
        start_to_menu "$cores"
        start_no_render "$cores"
    done
    for _ in $(seq "$level_runs"); do
        start_bare "$cores"
        play_level "$cores"
    done
    for _ in $(seq "$sim_runs"); do simulate "$cores"; done
    load[$cores]=$(cut -d' ' -f1 /proc/loadavg)

    bare_exit=$(median "$work/bare.$cores" 1)
    bare_present=$(median "$work/bare.$cores" 2)
    bare_kb=$(median "$work/bare.$cores" 3)
    game_exit=$(median "$work/game.$cores" 1)
    game_present=$(median "$work/game.$cores" 2)
    game_kb=$(median "$work/game.$cores" 3)
    menu=$(median "$work/menu.$cores")
    no_render=$(median "$work/norender.$cores")
    level_kb=$(median "$work/level.$cores")
    cell[exit,$cores]="$(ratio "$game_exit" "$bare_exit")x ($game_exit / $bare_exit ms)"
    cell[menu,$cores]="$(ratio "$menu" "$bare_present")x ($menu / $bare_present ms)"
    cell[menu_busy,$cores]="$(ratio "$((menu - 1000))" "$bare_present")x ($((menu - 1000)) / $bare_present ms)"
    cell[present,$cores]="$(ratio "$game_present" "$bare_present")x ($game_present / $bare_present ms)"
    cell[norender,$cores]="$(ratio "$no_render" "$bare_exit")x ($no_render / $bare_exit ms)"
    cell[start_mb,$cores]="$(mb $((game_kb - bare_kb))) MB ($(mb "$game_kb") / $(mb "$bare_kb") MB)"
    cell[level_mb,$cores]="$(mb $((level_kb - bare_kb))) MB ($(mb "$level_kb") / $(mb "$bare_kb") MB)"
    cell[sim,$cores]="$(median "$work/sim.$cores")x"
done

# Frame cost, draw calls and triangles, each from its benchmark's counters.
cmake --preset bench >/dev/null
# The game target makes the resources (the scenery, the icons, the font) the benchmarks load.
cmake --build --preset bench --target ringroll GameFrameBench DrawCountBench >/dev/null
counter() { jq -r --arg name "$2" --arg key "$3" '.benchmarks[] | select(.name == $name) | .[$key]' "$1"; }
us_to_ms() { awk -v us="$1" 'BEGIN { printf "%.2f", us / 1000 }'; }
# The results go to their own files: the game's log shares standard output.
taskset -c 0 build/bench/GameFrameBench --benchmark_out="$work/frame.json" --benchmark_out_format=json >/dev/null 2>&1
# The counts do not hang on the cores, and drawing on one core would take long.
build/bench/DrawCountBench --benchmark_out="$work/draw.json" --benchmark_out_format=json >/dev/null 2>&1
ride() {
    local name="BM_BusiestLevelPlayed/$1/58/iterations:1"
    echo "$(us_to_ms "$(counter "$work/frame.json" "$name" "$2p50_us")") / $(us_to_ms "$(counter "$work/frame.json" "$name" "$2p99_us")") ms"
}
tumble=BM_FinishTumble/iterations:240
drawn() { counter "$work/draw.json" "$1" "$2" | awk '{ printf "%d", $1 }'; }
draw30=BM_BusiestLevelDrawn/0/iterations:1
draw14=BM_BusiestLevelDrawn/1/iterations:1
store=BM_StoreDrawn/iterations:1

# Instructions of one start of each kind, which the machine's load does not move; beside those of
# another build's game when BASELINE names its executable (on its own data folder, set up alike).
instructions() {
    local log=$work/callgrind.log
    valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" >/dev/null 2>"$log"
    sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$log" | awk '{ printf "%.2f G", $1 / 1e9 }'
}
counted() {
    local figure
    figure=$(instructions "$game" "$@" --prefs-dir "$prefs")
    if [ -n "${BASELINE:-}" ]; then
        [ -d "$work/baseline" ] || "$BASELINE" --headless --seconds 0 --prefs-dir "$work/baseline" >/dev/null 2>&1
        figure="$figure (baseline $(instructions "$BASELINE" "$@" --prefs-dir "$work/baseline"))"
    fi
    echo "$figure"
}
ir_headless=$(counted --headless --seconds 0)
ir_no_render=$(counted --no-render --seconds 0)

installed=$(bench/installed-size.sh 1 | sed -n 's/^installed size: \([0-9]*\) bytes.*/\1/p')

commit=$(git rev-parse --short HEAD)$(git diff --quiet HEAD -- src bench tools assets CMakeLists.txt || echo "+changes")
machine="$(nproc) cores, $(sed -n 's/^model name\s*: //p' /proc/cpuinfo | head -n 1), $(free -g | awk '/^Mem:/ { print $2 }') GB"
echo "Measured $(date -u '+%Y-%m-%d %H:%M') UTC at commit $commit on $machine; load average $load_before before," \
    "${load[0,1]} after the two-core rounds, ${load[0-3]} after the four-core rounds; medians of $runs rounds" \
    "(the level: $level_runs, the simulation: $sim_runs)."
echo
echo "| figure | goal | two cores (0,1) | four cores (0-3) |"
echo "|---|---|---|---|"
row() { echo "| $1 | $2 | ${cell[$3,0,1]} | ${cell[$3,0-3]} |"; }
row "exec to exit of \`--headless --seconds 0\`, to the bare context's exec to exit" "≤ 2.0x" exit
row "exec to the main menu taking a tap, to the bare context's exec to first present" "≤ 2.0x" menu
row "the same less the loading overlay's 1 s wait" "" menu_busy
row "exec to the first presented frame (the loading overlay), to the bare context's" "≤ 2.0x" present
row "exec to exit of \`--no-render --seconds 0\`, to the bare context's exec to exit" "≤ 1.5x" norender
row "peak memory (max RSS) of the start above the bare context's" "≤ 25 MB" start_mb
row "peak memory of level $level played and drawn headless above the bare context's" "≤ 40 MB" level_mb
row "simulation speed, ten levels autoplayed without drawing" "≥ 200x" sim
one() { echo "| $1 | $2 | $3 | |"; }
one "frame cost of level 30's / level 14's ride with a full ring, p50 / p99 (core 0)" "p99 ≤ 1 ms" \
    "$(ride 0 ride_) ; $(ride 1 ride_)"
one "frame cost of level 14's finish, then of the tumble of 59 parts, p50 / p99 (core 0)" "p99 ≤ 1 ms" \
    "$(ride 1 finish_) ; $(us_to_ms "$(counter "$work/frame.json" "$tumble" p50_us)") / $(us_to_ms "$(counter "$work/frame.json" "$tumble" p99_us)") ms"
one "draw calls, busiest frame: level 30's ride, level 14's finish, the store" "≤ 50" \
    "$(drawn "$draw30" ride_draw_calls_max), $(drawn "$draw14" finish_draw_calls_max), $(drawn "$store" store_draw_calls_max)"
one "triangles, busiest frame: the same views" "≤ 100,000" \
    "$(drawn "$draw30" ride_triangles_max), $(drawn "$draw14" finish_triangles_max), $(drawn "$store" store_triangles_max)"
one "instructions of one start, \`--headless --seconds 0\` / \`--no-render --seconds 0\` (callgrind)" "" \
    "$ir_headless / $ir_no_render"
one "installed size (\`cmake --install\`, \`du -b\`)" "≤ 5 MB" "$(awk -v b="$installed" 'BEGIN { printf "%.2f MB", b / 1e6 }')"
