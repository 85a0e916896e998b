#!/usr/bin/env bash
# scripts/run.sh on this test's display: the default company created in a
# folder of its own, tradeapp started on it, its main window shot and
# closed; then both bases are sound and no longer marked open.
set -euo pipefail
source_dir=$1
build=$2
out="$build/test-artifacts/tradeapp_run"
rm -rf "$out"
mkdir -p "$out"
COMPANY_DIR="$out/company" SHOT="$out/main-window.png" BUILD_DIR="$build" "$source_dir/scripts/run.sh" |
    tee "$out/run.log"
test -s "$out/main-window.png"
grep -q 'Gestion commerciale - Societe.vdr' "$out/run.log"
# A clean close leaves no redo log beside the bases.
test ! -e "$out/company/Societe.vdr.vxlog"
test ! -e "$out/company/Compta.qcx.vxlog"
python3 "$source_dir/tools/vdxcheck/vdxcheck.py" "$out/company/Societe.vdr" "$out/company/Compta.qcx" |
    tee "$out/vdxcheck.log"
! grep -q 'left open' "$out/vdxcheck.log"
