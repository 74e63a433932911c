#!/bin/bash
# A translation typed into a cell and saved with Ctrl+S before moving away is in the saved file: the
# user sees it in the cell, so Save must store it.
source "$E2E_LIB"
e2e_begin uncommitted_save

file="$E2E_WORK/sample.dic"
e2e_sample_dict "$file"
e2e_tarvolen "$file"
e2e_key ctrl+Right
e2e_type "Fermer"
e2e_key ctrl+s
e2e_wait_until "the file is saved" 20 grep -q '^Fermer' "$file"
e2e_expect_eq "Close in the saved file" "$(e2e_entries "$file" | grep '^Close')" $'Close\tFermer'
