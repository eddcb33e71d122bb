#!/usr/bin/env bash
# Fails when a C++ file in the repository differs from what .clang-format makes of it.
# Run `git ls-files '*.cpp' '*.h' | xargs clang-format -i` to mend.
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror
