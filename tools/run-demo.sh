#!/bin/sh
# SPDX-License-Identifier: MIT
# Starts the system in the demo home, through the launcher.
set -e
bin=$(cd "$1" && pwd)
cd "$(dirname "$0")/../demo"
exec "$bin/zarno"
