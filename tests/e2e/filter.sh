#!/bin/bash
# F8 shows only the non-translated entries and checks "Non-translated" in the View menu; F8 again shows
# every entry and clears the check; the toolbar button shows the same state and does the same. A row
# translated while the filter is on stays until the next F8.
source "$E2E_LIB"
e2e_begin filter

e2e_dict "$E2E_WORK/five.dic" German Tester "" \
  Apple Apfel  Banana ""  Cherry Kirsche  Date ""  Elder Holunder
e2e_tarvolen "$E2E_WORK/five.dic"
e2e_expect_eq "rows at start" "$(e2e_row_count)" 5

# The View menu opened with the keyboard: its items are brought up to date as it opens.
check_mark() {
  e2e_key alt+v
  e2e_wait_window "class:#32768" 10
  local state
  state=$(e2e_menu_item "$E2E_MAIN" 'Non-translated\tF8')
  e2e_log "screenshot: $(e2e_screenshot "view-menu-$1")"
  e2e_key Escape Escape
  e2e_wait_gone "class:#32768" 10
  case "$state" in
    *checked*) echo checked ;;
    enabled*) echo unchecked ;;
    *) echo "state \"$state\"" ;;
  esac
}

# The toolbar's Non-translated button shows the same state.
toolbar_state() {
  case "$(e2e_toolbar_button 32775)" in
    enabled,checked*) echo checked ;;
    enabled*) echo unchecked ;;
    *) echo "state \"$(e2e_toolbar_button 32775)\"" ;;
  esac
}

e2e_expect_eq "check mark before F8" "$(check_mark before)" unchecked
e2e_expect_eq "toolbar button before F8" "$(toolbar_state)" unchecked
e2e_key F8
e2e_expect_eq "rows with the filter on" "$(e2e_row_texts | paste -sd '|')" $'Banana\t|Date\t'
e2e_expect_eq "check mark after F8" "$(check_mark on)" checked
e2e_expect_eq "toolbar button after F8" "$(toolbar_state)" checked

# Translating the first shown row keeps it shown while the filter stays on.
e2e_key ctrl+Right
e2e_type "Banane"
e2e_key Down
e2e_expect_eq "rows after translating one" "$(e2e_row_texts | paste -sd '|')" $'Banana\tBanane|Date\t'

e2e_key F8
e2e_expect_eq "rows with the filter off" "$(e2e_row_count)" 5
e2e_expect_eq "check mark after the second F8" "$(check_mark off)" unchecked
e2e_expect_eq "toolbar button after the second F8" "$(toolbar_state)" unchecked

e2e_key F8
e2e_expect_eq "rows with the filter on again" "$(e2e_row_texts | paste -sd '|')" $'Date\t'
e2e_expect_eq "check mark on again" "$(check_mark again)" checked

# A click on the toolbar button does what F8 does.
e2e_click_toolbar 32775
e2e_expect_eq "rows after clicking the toolbar button" "$(e2e_row_count)" 5
e2e_expect_eq "check mark after the click" "$(check_mark clicked)" unchecked
e2e_expect_eq "toolbar button after the click" "$(toolbar_state)" unchecked
