#!/usr/bin/env bash
# A Verify that brings 1,000 printers with odd names: the open list keeps to a bounded number of
# rows, and the printer picked in it is saved under the server's exact name, with its id.
# shellcheck source=tests/e2e/harness.sh
source "$(dirname "$0")/harness.sh"

python3 "$(dirname "$0")/odd-printers.py" >"$work/printers.json"
start_server --data "$work/printers.json"
start_app
fill_in
key Tab Tab space    # Verify
wait_for "Verify fills the printer list" logged "name = 打印机 1000"
# A click on the printer list's box, the fifth row of the form.
xdotool mousemove --window "$window" 225 159 click 1
wait_for "the printer list opens" list_open
screen_height=$(xdotool getdisplaygeometry | cut -d' ' -f2)
eval "$(xdotool getwindowgeometry --shell "$(open_list_window)")"
((HEIGHT * 2 < screen_height)) ||
    fail "the open list of 1,000 printers is $HEIGHT px high on a screen of $screen_height px"

key Down Down Down Return    # "Floor 2 <right-to-left override>gpj.exe"
wait_for "Return closes the list" list_closed
key Return
wait_for "Confirm saves" logged "SaveData = "
wait_for_exit
python3 - "$settings" <<'PY' || fail "the saved printer is not the exact name and id"
import plistlib, sys
with open(sys.argv[1], "rb") as f:
    saved = plistlib.load(f)["vantorix"]
print("saved:", ascii(saved["select_printer_name"]), saved["SelectedPrinter"])
exact = saved["select_printer_name"] == "Floor 2 \u202egpj.exe"
sys.exit(not exact or saved["SelectedPrinter"] != "P-3")
PY
echo "PASSED"
