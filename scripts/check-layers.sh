#!/usr/bin/env bash
# Checks that the tree's folders include one another only downwards: the
# engine never reaches the setup program or the tools, the window UI never the
# setup program above it, and only the platform layer and its tests see the
# platform's private headers. The include roots of the build refuse the same
# includes (cmake/IncludeRoots.cmake); this check names the file and the rule
# at once, without a build. Platform/'s own folders: check-platform-layers.sh.
set -euo pipefail
cd "$(dirname "$0")/.."

# What code outside Platform/ may include of it.
platform_public="Platform/w32.h"
platform_tests="Platform/w32.h Platform/platform_test.h Platform/resource_table.h"

# The folder of a source, longest first, and the prefixes its includes may
# start with. A folder's own headers are always allowed; an include without
# a folder ("e2e_fixture.h") is one beside the file.
layers=(
  "Engine/Common|$platform_public"
  "Engine/Files|Engine/Common/ $platform_public"
  "Engine/Render|Engine/Files/ Engine/Common/ $platform_public"
  "Engine/Gs|Engine/Files/ Engine/Common/ $platform_public"
  "Setup/Wui|Engine/ $platform_public"
  "Setup/pictures|"
  "Setup|Setup/Wui/ Engine/ $platform_public"
  "tools/wui|Setup/Wui/ Engine/ $platform_public"
  "tools/pak|Engine/Files/ Engine/Common/ $platform_public"
  "tools/gs|Engine/ $platform_public"
  "tools/resembed|"
  "demo|$platform_public"
  "tests/Platform|tests/support/ Platform/ kernel/ shell/ backend/ gdi/ user/ w32/"
  "tests/support|Engine/ Setup/ $platform_tests"
  "tests/wine_gdi|$platform_public"
  "tests/scripts|"
  "tests|tests/support/ Engine/ Setup/ $platform_tests"
  "bench|tests/support/ Engine/ Setup/ $platform_tests"
  "fuzz|Engine/ Setup/ $platform_tests"
)

# The layer of a file: its folder in the table, with the folder itself as the
# first allowed prefix (tests/Gs for tests/Gs/test_vm.cpp under "tests").
layer_of()
{
  local file=$1 entry folder
  for entry in "${layers[@]}"; do
    folder=${entry%%|*}
    if [[ "$file" == "$folder"/* ]]; then
      local own=$folder
      if [[ "$folder" == tests ]]; then
        own=$(dirname "$file")
      fi
      echo "$own/ ${entry#*|}"
      return
    fi
  done
}

status=0
checked=0
while IFS= read -r file; do
  allowed=$(layer_of "$file")
  if [[ -z "$allowed" ]]; then
    echo "check-layers: $file is in no layer of the table"
    status=1
    continue
  fi
  checked=$((checked + 1))
  while IFS= read -r used; do
    [[ "$used" == */* ]] || continue
    ok=0
    for prefix in $allowed; do
      if [[ "$used" == "$prefix"* ]]; then
        ok=1
        break
      fi
    done
    if [[ $ok -eq 0 ]]; then
      echo "check-layers: $file includes $used, which is not below it"
      status=1
    fi
  done < <(sed -n 's|^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*|\1|p' "$file")
done < <(find Engine Setup tools demo tests bench fuzz -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.hpp' -o -name '*.y' -o -name '*.l' \) | sort)
[ "$status" -eq 0 ] && echo "check-layers: $checked files include only what is below them"
exit "$status"
