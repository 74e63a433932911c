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
sleep 2
E2E_KNOWN_FAULT="Save writes the dictionary without the translation still open in the in-place editor"
e2e_expect_eq "Close in the saved file" "$(e2e_entries "$file" | grep '^Close')" $'Close\tFermer'
E2E_KNOWN_FAULT=
e2e_log "the known fault is mended: move this test to the ordinary tests of tests/e2e/CMakeLists.txt"
