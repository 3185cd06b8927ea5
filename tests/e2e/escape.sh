#!/usr/bin/env bash
# Escape closes an open selection list and only the list, for each list; with no list open it
# presses Cancel, which ends the program at once and sends nothing.
# shellcheck source=tests/e2e/harness.sh
source "$(dirname "$0")/harness.sh"

start_server
start_app

# escape_closes_only_the_list: with the list's box focused, opens it, closes it with Escape, and
# opens it again: the program lived on through the first Escape.
escape_closes_only_the_list() {
    local name=$1
    for round in first second; do
        key alt+Down
        wait_for "the $name list opens ($round time)" list_open
        key Escape
        wait_for "Escape closes the $name list ($round time)" list_closed
    done
}

type_text "$server_address"
key Tab    # the mode list
escape_closes_only_the_list "mode"
key Tab Tab Tab    # the printer list
escape_closes_only_the_list "printer"
app_running || fail "the program ended while a list was open"

key Escape
wait_for_exit
((app_status == 0)) || fail "Escape with no list open: exit status $app_status, expected 0"
(($(requests) == 0)) || fail "Escape sent a request"
echo "PASSED"
