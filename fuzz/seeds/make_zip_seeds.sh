#!/usr/bin/env bash
# Writes the seed zips of fuzz_uncompress into fuzz/seeds/fuzz_uncompress: real archives made by
# the zip command (stored, deflated, encrypted with "pw", with and without folder entries, a
# link entry) and a few with hostile names, so the fuzzer starts inside the entry loop.
# Needs zip and python3. Run from anywhere; the seeds are committed.
set -euo pipefail
out="$(cd "$(dirname "$0")" && pwd)/fuzz_uncompress"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

cd "$work"
mkdir -p September/SceneUI/sub
printf 'month package\n' > September/readme.txt
printf '<plist><dict><key>GId</key><integer>21</integer></dict></plist>\n' > September/SceneUI/sub/data.plist
head -c 300 /dev/zero | tr '\0' 'p' > September/SceneUI/bg.png
: > September/SceneUI/empty.txt
ln -s ../readme.txt September/SceneUI/link

seed() {  # NAME ZIP-OPTIONS...
  local name=$1; shift
  rm -f "$work/$name.zip"
  zip -q -X "$@" "$work/$name.zip" -r September
  cp "$work/$name.zip" "$out/$name.zip"
}
seed stored -0
seed deflated -9
seed no-folder-entries -D
seed encrypted-deflated -P pw
seed encrypted-stored -0 -P pw
seed encrypted-no-folders -D -P pw
seed link-entry -y

python3 - "$out" <<'PY'
import sys, zipfile
out = sys.argv[1]
def write(name, entries, method=zipfile.ZIP_DEFLATED):
    with zipfile.ZipFile(f"{out}/{name}.zip", "w", method) as z:
        for entry, data in entries:
            z.writestr(zipfile.ZipInfo(entry, (1980, 1, 1, 0, 0, 0)), data)
write("parent-step", [("ok.txt", "fine"), ("../x", "hostile"), ("after.txt", "never")])
write("absolute", [("/tmp/x", "hostile")])
write("dot-parts", [("a/", ""), ("a//./b.txt", "odd but inside"), ("./c.txt", "inside")], zipfile.ZIP_STORED)
write("zip-itself", [("September.zip", "not a zip")])
PY
ls -l "$out"
