#!/usr/bin/env bash
# Checks that the folders of Platform/ include one another only downwards
# (Platform/README.md): a source may include a header of its own folder, of a
# folder below it, or the public headers at the top of Platform/.
set -euo pipefail
cd "$(dirname "$0")/../Platform"
declare -A allowed=(
  [w32]="w32"
  [kernel]="kernel w32"
  [shell]="shell kernel w32"
  [backend]="backend w32"
  [handles]="handles backend w32"
  [gdi]="gdi handles backend kernel w32"
  [user]="user gdi handles backend kernel w32"
)
status=0
for folder in "${!allowed[@]}"; do
  for file in "$folder"/*; do
    while read -r used; do
      if [[ " ${allowed[$folder]} " != *" $used "* ]]; then
        echo "check-platform-layers: $file includes from $used/, which is not below $folder/"
        status=1
      fi
    done < <(sed -n 's|^#include "\([a-z0-9_]*\)/.*|\1|p' "$file" | grep -v '^Platform$' | sort -u)
  done
done
[ "$status" -eq 0 ] && echo "check-platform-layers: the folders include one another only downwards"
exit "$status"
