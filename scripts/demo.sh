#!/usr/bin/env bash
# Builds vbehost and the add-in's libraries and runs the stand-in editor inside
# Access with the example database open on the sample project with the demo
# script, then one session for each script of examples/demo (the builders and
# commands), then inside Excel on the example workbook and inside Word on the
# example letter. The session's home (drive C: and the registry) is made afresh in
# build/demo-home. The clock is fixed so that the code the add-in writes (dated
# headers) comes out the same on every run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake --preset default >/dev/null
cmake --build --preset default --target vbehost Quorvix Dravelin Tabrimel
home=build/demo-home
rm -rf "$home"
# Install and register the add-in in the session, as regsvr32 would; the
# editor then connects it at start-up.
build/default/bin/vbehost --home "$home" register build/default/bin/Quorvix.so
build/default/bin/vbehost --home "$home" --clock "2026-01-05 09:00:00" --host access examples/Shop.sqlite \
    --script examples/demo.vbh
# The Shortcuts and Search window lists the shortcuts of "DirectAccess.txt"
# beside the add-in; an install without one gets two.
shortcuts="$home/C/Program Files/Quorvix/DirectAccess.txt"
[ -f "$shortcuts" ] || printf 'Builders\r\nVariable,procOpenBuilder,Variable\r\n' >"$shortcuts"
# The builders and commands one session each, on the sample project as it is
# on disk, inside Access again (the settings of the first session stay).
for script in examples/demo/*.vbh; do
    echo "=== $script"
    build/default/bin/vbehost --home "$home" --clock "2026-01-05 09:00:00" --host access examples/Shop.sqlite \
        --project examples/Orders --script "$script"
done
# The editor inside Excel with the example workbook open: the add-in's Excel
# connection runs as Excel starts, and `host` prints what Excel holds.
echo "=== Excel: examples/Sales.xlsm"
build/default/bin/vbehost --home "$home" --clock "2026-01-05 09:00:00" --host excel examples/Sales.xlsm -e host
# The same inside Word with the example letter open; its template, which the
# letter names, lies beside it and gives the AutoText entries.
echo "=== Word: examples/Letter.docx"
exec build/default/bin/vbehost --home "$home" --clock "2026-01-05 09:00:00" --host word examples/Letter.docx -e host
