#!/usr/bin/env bash
# Runs check-layers on small trees built here and checks its exit status and messages.
# Usage: layer_rules_test.sh CHECK_LAYERS
set -euo pipefail

check_layers=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Every module including its own headers, a standard header and each kind its rule allows (Qt written both
# ways); tests/ is no module, so what it includes is never checked. Line: file, then the headers it includes.
clean_tree=(
    'text/decimal.h              "text/code_page.h" <string_view>'
    'protocol/fields.h           "protocol/identification.h" "text/code_page.h" <vector>'
    'link/device_link.cpp        "link/serial_port.h" "text/decimal.h" <termios.h> <sys/ioctl.h> <cstring>'
    'wintext/wide_text.cpp       "wintext/wide_text.h" <windows.h> <string>'
    'ports/port_table.cpp        "ports/port_entry.h" "text/code_page.h" "text/decimal.h" "wintext/wide_text.h" <libudev.h> <optional>'
    'device/load.cpp             "device/load.h" "link/device_link.h" "protocol/fields.h" "text/decimal.h" <string>'
    'app/CTQ73setDlg.cpp         "app/window_template.h" "device/load.h" "link/device_link.h" "ports/port_table.h" "protocol/fields.h" "text/texts.h" <memory>'
    'app/qt/main.cpp             "app/qt/host.h" "app/CTQ73setDlg.h" "ports/device_watcher.h" <QApplication> <QtWidgets/QDialog> <unistd.h> <cstdlib>'
    'app/win32/main.cpp          "app/win32/host.h" "app/CTQ73setDlg.h" "ports/port_table.h" "wintext/wide_text.h" <windows.h> <dbt.h> <string>'
    'jobs/job.cpp                "jobs/job.h" "device/load.h" "link/device_link.h" "ports/port_table.h" "protocol/fields.h" "text/texts.h" "wintext/wide_text.h" <fmt/format.h> <nlohmann/json.hpp> <unistd.h> <cstdio>'
    'cli/main.cpp                "cli/options.h" "jobs/job.h" "device/load.h" "link/device_link.h" "ports/port_table.h" "protocol/fields.h" "text/texts.h" "wintext/wide_text.h" <CLI/CLI.hpp> <fmt/core.h> <nlohmann/json_fwd.hpp> <unistd.h> <cstdio>'
    'sim/main.cpp                "sim/server.h" "testbed/testbed.h" <sys/signalfd.h> <thread>'
    'testbed/testbed.cpp         "testbed/testbed.h" <umockdev.h> <glib.h> <glib-object.h> <fcntl.h> <filesystem>'
    'tests/protocol/fields_test.cpp  <gtest/gtest.h> "link/device_link.h" "ui_window.h"'
)

# One file added to the clean tree: file | its include (on line 2) | the message it must draw, empty when none.
cases=(
    'protocol/reaches_link.cpp|"link/device_link.h"|protocol/reaches_link.cpp:2: protocol may not include "link/device_link.h" (protocol may include: protocol, text, the standard library)'
    'protocol/uses_qt.h|<QString>|protocol/uses_qt.h:2: protocol may not include <QString> (protocol may include: protocol, text, the standard library)'
    'ports/uses_qt_core.cc|<QtCore/QObject>|ports/uses_qt_core.cc:2: ports may not include <QtCore/QObject> (ports may include: ports, text, wintext, the OS, the standard library)'
    'sim/shares_protocol.cpp|"protocol/fields.h"|sim/shares_protocol.cpp:2: sim may not include "protocol/fields.h" (sim may include: sim, testbed, the OS, the standard library)'
    'link/reaches_device.cpp|"device/load_device.h"|link/reaches_device.cpp:2: link may not include "device/load_device.h" (link may include: link, protocol, text, the OS, the standard library)'
    'link/reaches_protocol.cpp|"protocol/reply_line.h"|'
    'cli/reaches_app.cpp|"app/CTQ73setDlg.h"|cli/reaches_app.cpp:2: cli may not include "app/CTQ73setDlg.h" (cli may include: cli, jobs, device, link, ports, protocol, text, wintext, the OS, {fmt}, nlohmann-json, CLI11, the standard library)'
    'jobs/parses_options.cpp|<CLI/CLI.hpp>|jobs/parses_options.cpp:2: jobs may not include <CLI/CLI.hpp> (jobs may include: jobs, device, link, ports, protocol, text, wintext, the OS, {fmt}, nlohmann-json, the standard library)'
    'jobs/reaches_cli.cpp|"cli/output.h"|jobs/reaches_cli.cpp:2: jobs may not include "cli/output.h" (jobs may include: jobs, device, link, ports, protocol, text, wintext, the OS, {fmt}, nlohmann-json, the standard library)'
    'device/uses_fmt.cpp|<fmt/format.h>|device/uses_fmt.cpp:2: device may not include <fmt/format.h> (device may include: device, link, protocol, text, the standard library)'
    'ports/uses_cli11.cpp|<CLI/App.hpp>|ports/uses_cli11.cpp:2: ports may not include <CLI/App.hpp> (ports may include: ports, text, wintext, the OS, the standard library)'
    'app/qt/reaches_link.cpp|"link/device_link.h"|app/qt/reaches_link.cpp:2: app/qt may not include "link/device_link.h" (app/qt may include: app/qt, app, ports, Qt, the OS, the standard library)'
    'app/reaches_link.cpp|"link/device_link.h"|'
    'app/reaches_host.cpp|"app/qt/host.h"|app/reaches_host.cpp:2: app may not include "app/qt/host.h" (app may include: app, device, link, ports, protocol, text, the standard library)'
    'app/uses_qt.cpp|<QWidget>|app/uses_qt.cpp:2: app may not include <QWidget> (app may include: app, device, link, ports, protocol, text, the standard library)'
    'app/uses_gtest.cpp|<gtest/gtest.h>|app/uses_gtest.cpp:2: app may not include <gtest/gtest.h> (app may include: app, device, link, ports, protocol, text, the standard library)'
    'app/generated.cpp|"ui_window.h"|app/generated.cpp:2: app may not include "ui_window.h", which belongs to no module (app may include: app, device, link, ports, protocol, text, the standard library)'
    'wintext/reaches_ports.cpp|"ports/port_table.h"|wintext/reaches_ports.cpp:2: wintext may not include "ports/port_table.h" (wintext may include: wintext, the OS, the standard library)'
    'wintext/reaches_text.cpp|"text/code_page.h"|wintext/reaches_text.cpp:2: wintext may not include "text/code_page.h" (wintext may include: wintext, the OS, the standard library)'
    'app/reaches_wintext.cpp|"wintext/wide_text.h"|app/reaches_wintext.cpp:2: app may not include "wintext/wide_text.h" (app may include: app, device, link, ports, protocol, text, the standard library)'
    'testbed/reaches_sim.c|"sim/server.h"|testbed/reaches_sim.c:2: testbed may not include "sim/server.h" (testbed may include: testbed, umockdev, the OS, the standard library)'
)

add_file() { # root, file, headers it includes (after a first line, so that line numbers are tested)
    local path=$1/$2 header
    shift 2
    mkdir -p "$(dirname "$path")"
    echo '#pragma once' >"$path"
    for header in "$@"; do
        echo "#include $header" >>"$path"
    done
}

new_clean_tree() { # root
    local entry
    for entry in "${clean_tree[@]}"; do
        # shellcheck disable=SC2086 # a line of the table is split into its words
        add_file "$1" $entry
    done
}

failures=0
expect() { # name, tree, exit status and standard error wanted
    local name=$1 tree=$2 want_status=$3 want_errors=$4 status=0
    "$check_layers" "$tree" >"$scratch/out" 2>"$scratch/err" || status=$?
    if [ "$status" -eq "$want_status" ] && [ "$(cat "$scratch/err")" = "$want_errors" ] &&
        [ "$(wc -l <"$scratch/out")" -le 1 ]; then
        echo "ok: $name"
        return
    fi
    failures=$((failures + 1))
    echo "FAILED: $name: exit status $status, wanted $want_status"
    echo "--- standard error wanted:"
    printf '%s\n' "$want_errors"
    echo "--- standard error:"
    cat "$scratch/err"
    echo "--- standard output:"
    cat "$scratch/out"
}

clean=$scratch/clean
new_clean_tree "$clean"
expect "a clean tree passes" "$clean" 0 ''

young=$scratch/young
add_file "$young" protocol/fields.h '<vector>'
expect "module folders not made yet are no error" "$young" 0 ''

all=$scratch/all
new_clean_tree "$all"
all_errors=()
for entry in "${cases[@]}"; do
    IFS='|' read -r file header message <<<"$entry"
    tree=$scratch/$(echo "$file" | tr / _)
    new_clean_tree "$tree"
    add_file "$tree" "$file" "$header"
    add_file "$all" "$file" "$header"
    if [ -n "$message" ]; then
        expect "$file including $header fails" "$tree" 1 "$message"
        all_errors+=("$message")
    else
        expect "$file including $header passes" "$tree" 0 ''
    fi
done

expect "every broken rule of one tree is named, in file order" "$all" 1 \
    "$(printf '%s\n' "${all_errors[@]}" | LC_ALL=C sort -t: -k1,1)"

[ "$failures" -eq 0 ]
