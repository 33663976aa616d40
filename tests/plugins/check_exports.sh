#!/usr/bin/env bash
# A plugin library must export exactly plugMain and SetLogCallback.
set -euo pipefail
exports="$(nm -D --defined-only "$1" | awk '{print $3}' | sort | tr '\n' ' ')"
if [ "$exports" != "SetLogCallback plugMain " ]; then
  echo "$1 exports: $exports" >&2
  exit 1
fi
