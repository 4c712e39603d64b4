#!/usr/bin/env bash
# The run target reads the same kind of input as the parser: DO9 sources.
exec "$(dirname "$0")/seed-parser.sh" "$@"
