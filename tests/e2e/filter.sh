#!/bin/bash
# F8 shows only the non-translated entries and checks "Non-translated" in the View menu; F8 again shows
# every entry and clears the check. A row translated while the filter is on stays until the next F8.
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

e2e_expect_eq "check mark before F8" "$(check_mark before)" unchecked
e2e_key F8
e2e_expect_eq "rows with the filter on" "$(e2e_row_texts | paste -sd '|')" $'Banana\t|Date\t'
e2e_expect_eq "check mark after F8" "$(check_mark on)" checked

# Translating the first shown row keeps it shown while the filter stays on.
e2e_key ctrl+Right
e2e_type "Banane"
e2e_key Down
e2e_expect_eq "rows after translating one" "$(e2e_row_texts | paste -sd '|')" $'Banana\tBanane|Date\t'

e2e_key F8
e2e_expect_eq "rows with the filter off" "$(e2e_row_count)" 5
e2e_expect_eq "check mark after the second F8" "$(check_mark off)" unchecked

e2e_key F8
e2e_expect_eq "rows with the filter on again" "$(e2e_row_texts | paste -sd '|')" $'Date\t'
e2e_expect_eq "check mark on again" "$(check_mark again)" checked
