#!/bin/sh
# SPDX-License-Identifier: MIT
# Fails when a tracked C++ file does not follow .clang-format (make format mends it).
set -e
cd "$(dirname "$0")/.."
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror
