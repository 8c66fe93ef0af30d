#!/usr/bin/env bash
# Cross-checks the achievement file format against the .NET binary serializer, by hand (needs mono:
# apt-get install mono-mcs mono-runtime; the tests themselves need no .NET).
#   1. the .NET program writes the reference files; they must equal tests/fixtures/nrbf/
#   2. our writer writes the same cases; the .NET program must read them as it reads its own
# Usage: tools/nrbf_reference/check.sh [build-folder]   (--update copies fresh reference files)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="${1:-$root/build/debug}"
update=0
if [ "${1:-}" = "--update" ]; then update=1; build="${2:-$root/build/debug}"; fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The assembly is named Forecourt: its name is the library name recorded in the stream.
mcs -nologo -out:"$work/Forecourt.exe" "$here/NrbfReference.cs"
mono "$work/Forecourt.exe" write "$work/dotnet"
if [ "$update" = 1 ]; then
  cp "$work"/dotnet/*.nrbf "$root/tests/fixtures/nrbf/"
  echo "reference files updated"
fi

cmake --build "$build" --target engine_io_nrbf_writer >/dev/null
"$build/tests/engine/io/engine_io_nrbf_writer" "$work/ours"

status=0
for f in "$work"/dotnet/*.nrbf; do
  name="$(basename "$f")"
  if ! cmp -s "$f" "$root/tests/fixtures/nrbf/$name"; then
    echo "DIFFERS from the committed fixture: $name"; status=1
  fi
  mono "$work/Forecourt.exe" read "$f" > "$work/$name.dotnet.txt"
  if ! mono "$work/Forecourt.exe" read "$work/ours/$name" > "$work/$name.ours.txt"; then
    echo ".NET cannot read our $name"; status=1; continue
  fi
  if cmp -s "$work/$name.dotnet.txt" "$work/$name.ours.txt" && cmp -s "$f" "$work/ours/$name"; then
    echo "ok: $name (same bytes, same reading)"
  else
    echo "MISMATCH: $name"; diff "$work/$name.dotnet.txt" "$work/$name.ours.txt" || true; status=1
  fi
done
# Files only we write (null runs): .NET must read them; the summary shows what it read.
for f in "$work"/ours/ours_*.nrbf; do
  if out="$(mono "$work/Forecourt.exe" read "$f")"; then
    echo "ok: .NET reads our $(basename "$f"): $(echo "$out" | head -1), $(echo "$out" | grep -c '^null$') null entries"
  else
    echo ".NET cannot read our $(basename "$f")"; status=1
  fi
done
exit $status
