#!/bin/sh
# Runs the command given in a display server of its own, as the windows' tests run on X11. Where
# xvfb-run is missing it says so and is skipped (77, as ctest is told).
command -v xvfb-run >/dev/null || {
    echo "xvfb-run is missing (scripts/setup.sh installs it): not checked on X11"
    exit 77
}
exec xvfb-run -a "$@"
