#!/bin/sh
# SPDX-License-Identifier: MIT
# Runs the benchmarks, prints one summary line per measure, and writes the
# figures of this run into the README's performance section (between its
# two marker lines), so that the table there always comes from the code as
# it stands. Usage: bench.sh BUILD-DIR
set -eu
build=$(cd "$1" && pwd)
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The present benchmark draws in a real window: on a virtual server of its
# own at 1280x1024 where one can be started (never the user's screen).
if command -v xvfb-run >/dev/null 2>&1; then
    env -u DISPLAY -u WAYLAND_DISPLAY xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
        "$build/bin/zrn_bench" --benchmark_min_time=0.2 --summary-table="$work/table.md"
else
    "$build/bin/zrn_bench" --benchmark_min_time=0.2 --summary-table="$work/table.md"
fi
"$([ -x /usr/bin/python3 ] && echo /usr/bin/python3 || echo python3)" "$root/tools/window-bench.py" "$build/bin" | tee "$work/idle.txt"
latency="input to present: not measured (needs Xvfb and xdotool)"
if command -v xvfb-run >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1; then
    # Always on a virtual server of its own, never on the user's screen.
    if env -u DISPLAY -u WAYLAND_DISPLAY "$root/tools/latency.sh" "$build/bin" >"$work/latency.txt" 2>&1; then
        latency=$(sed -n 's/^zrn stats: //p' "$work/latency.txt" | head -n 1)
    else
        latency="input to present: not measured ($(tail -n 1 "$work/latency.txt"))"
    fi
fi
echo "tools/latency.sh: $latency"
# The page's scripts beside the native shell's, in turns on this machine.
"$root/tools/web-bench.sh" "$build/bin" | tee "$work/page.txt" ||
    echo "page: not measured (tools/web-bench.sh failed)" | tee "$work/page.txt"

commit=$(git -C "$root" rev-parse --short HEAD 2>/dev/null || echo unknown)
# The README itself is what this run rewrites.
[ -z "$(git -C "$root" status --porcelain --untracked-files=no -- . ':!README.md' 2>/dev/null)" ] ||
    commit="$commit with changes"
compiler=$(cat "$build"/CMakeFiles/*/CMakeCXXCompiler.cmake 2>/dev/null |
    sed -n 's/^set(CMAKE_CXX_COMPILER_ID "\(.*\)")$/\1/p;s/^set(CMAKE_CXX_COMPILER_VERSION "\(.*\)")$/\1/p' |
    tr '\n' ' ')
{
    echo "Made by \`make bench\` from commit $commit (${compiler}Release build):"
    echo
    cat "$work/table.md"
    echo
    sed 's/^/- /' "$work/idle.txt"
    sed 's/^/- /' "$work/page.txt"
    echo "- \`tools/latency.sh\` (clicks and typing on the demo desktop under Xvfb, \`ZRN_STATS=1\`): $latency"
} >"$work/section.md"

readme="$root/README.md"
begin='<!-- bench: begin (written by make bench) -->'
end='<!-- bench: end -->'
if grep -qF "$begin" "$readme" && grep -qF "$end" "$readme"; then
    awk -v begin="$begin" -v end="$end" -v section="$work/section.md" '
        $0 == begin { print; while ((getline line < section) > 0) print line; skipping = 1; next }
        $0 == end { skipping = 0 }
        !skipping { print }
    ' "$readme" >"$work/README.md"
    cat "$work/README.md" >"$readme"
    echo "README.md: performance figures written"
else
    echo "README.md: no performance markers; figures not written" >&2
fi
