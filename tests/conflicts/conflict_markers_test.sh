#!/usr/bin/env bash
# Runs check-conflicts on small git work trees made here and checks its exit status and messages.
# Usage: conflict_markers_test.sh CHECK_CONFLICTS
set -euo pipefail

check_conflicts=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Written out here, a marker would be one in this file too.
opening=$(printf '<%.0s' {1..7})
base=$(printf '|%.0s' {1..7})
separator=$(printf '=%.0s' {1..7})
closing=$(printf '>%.0s' {1..7})

new_tree() { # root: a work tree whose tracked files hold only what looks like markers and is none
    mkdir -p "$1/docs"
    git -C "$1" init -q
    printf '%s\n' 'Heading' "$separator" '' "  $opening indented" "${opening}< eight" "${closing}no blank" \
        >"$1/docs/notes.md"
    git -C "$1" add docs/notes.md
}

failures=0
expect() { # name, tree, exit status and standard error wanted
    local name=$1 tree=$2 want_status=$3 want_errors=$4 status=0
    "$check_conflicts" "$tree" >"$scratch/out" 2>"$scratch/err" || status=$?
    if [ "$status" -eq "$want_status" ] && [ "$(cat "$scratch/err")" = "$want_errors" ] &&
        [ "$(wc -l <"$scratch/out")" -le 1 ]; then
        echo "ok: $name"
        return
    fi
    failures=$((failures + 1))
    echo "FAILED: $name: exit status $status, wanted $want_status"
    echo "--- standard error wanted:"
    printf '%s\n' "$want_errors"
    echo "--- standard error:"
    cat "$scratch/err"
    echo "--- standard output:"
    cat "$scratch/out"
}

clean=$scratch/clean
new_tree "$clean"
expect "a clean tree passes" "$clean" 0 ''

# One file added to a clean tree: name / its lines, split at ';' / tracked or not / the messages it must draw,
# each as the line number and the marker line, split at ';'.
cases=(
    "a merge/text;$opening HEAD;ours;$separator;theirs;$closing topic;text/tracked/\
2 $opening HEAD;4 $separator;6 $closing topic"
    "a merge with its common base/$opening HEAD;ours;$base base;old;$separator;theirs;$closing topic/tracked/\
1 $opening HEAD;3 $base base;5 $separator;7 $closing topic"
    "a closing marker left alone/text;$closing topic;text/tracked/2 $closing topic"
    "a separator between two merges is none/$opening a;$closing a;$separator;$opening b;$closing b/tracked/\
1 $opening a;2 $closing a;4 $opening b;5 $closing b"
    "a merge in an untracked file/$opening HEAD;$separator;$closing topic/untracked/"
)

for entry in "${cases[@]}"; do
    IFS=/ read -r name lines tracked messages <<<"$entry"
    tree=$scratch/$(echo "$name" | tr ' ' _)
    new_tree "$tree"
    tr ';' '\n' <<<"$lines" >"$tree/docs/merged.md"
    [ "$tracked" = untracked ] || git -C "$tree" add docs/merged.md
    if [ -n "$messages" ]; then
        expect "$name fails" "$tree" 1 "$(tr ';' '\n' <<<"$messages" |
            sed 's/^\([0-9]*\) /docs\/merged.md:\1: merge conflict marker: /')"
    else
        expect "$name passes" "$tree" 0 ''
    fi
done

binary=$scratch/binary
new_tree "$binary"
printf '%s\n\0%s\n' "$opening HEAD" "$closing topic" >"$binary/icon.bin"
git -C "$binary" add icon.bin
expect "a binary file is no text with markers" "$binary" 0 ''

mkdir "$scratch/plain"
expect "a folder outside git is refused" "$scratch/plain" 2 "check-conflicts: $scratch/plain is not a git work tree"

[ "$failures" -eq 0 ]
