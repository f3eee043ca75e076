#!/usr/bin/env bash
# The self-check's question bank for Moodle, whole and in parts small
# enough for any site's upload limit:
#
#   bash scripts/question_bank.sh OUTDIR
#
# writes OUTDIR/korvex-questions.xml (variants 1 to 99) and
# OUTDIR/korvex-questions-FIRST-LAST.xml, consecutive variants each, as few
# parts as fit: every part at most PART_BYTES bytes, by default 2000000,
# under 2 MB however it is counted (2,000,000 bytes, or PHP's "2M",
# 2,097,152, the upload limit PHP ships with).  Parts of an earlier run in
# OUTDIR are removed first.  KORVEX names the program (default
# build/app/korvex).  docs/question-bank.md says what the files hold.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
OUT=${1:?usage: question_bank.sh OUTDIR}
KORVEX=${KORVEX:-$ROOT/build/app/korvex}
PART_BYTES=${PART_BYTES:-2000000}
FIRST=1 LAST=99
die() {
  echo "question_bank.sh: $*" >&2
  exit 1
}

mkdir -p "$OUT"
rm -f "$OUT"/korvex-questions-*-*.xml
"$KORVEX" --moodle-xml "$FIRST-$LAST" >"$OUT/korvex-questions.xml"
echo "korvex-questions.xml: $(wc -c <"$OUT/korvex-questions.xml") bytes"

# A file is its head and tail (the frame) and one part per variant, each
# the same in any file: a variant's share is its file's size less the frame.
bytes() { "$KORVEX" --moodle-xml "$1" | wc -c; }
declare -a share
for ((v = FIRST; v <= LAST; v++)); do share[v]=$(bytes "$v"); done
frame=$((share[FIRST] + share[FIRST + 1] - $(bytes "$FIRST-$((FIRST + 1))")))
for ((v = FIRST; v <= LAST; v++)); do share[v]=$((share[v] - frame)); done

write_part() {
  local name=korvex-questions-$1-$2.xml size
  "$KORVEX" --moodle-xml "$1-$2" >"$OUT/$name"
  size=$(wc -c <"$OUT/$name")
  ((size <= PART_BYTES)) || die "$name is $size bytes, over $PART_BYTES"
  echo "$name: $size bytes"
}

# Each part as many variants as fit, in order.
start=$FIRST total=$frame
for ((v = FIRST; v <= LAST; v++)); do
  if ((v > start && total + share[v] > PART_BYTES)); then
    write_part "$start" $((v - 1))
    start=$v total=$frame
  fi
  total=$((total + share[v]))
  ((total <= PART_BYTES)) || die "variant $v alone makes a file of $total bytes, over $PART_BYTES"
done
write_part "$start" "$LAST"
