#!/bin/bash
# The Edit commands act on the in-place editor: with text selected Copy and Cut are enabled; Ctrl+Insert
# copies, Shift+Insert pastes into another cell, and the pasted text is stored like a typed one.
source "$E2E_LIB"
e2e_begin clipboard

e2e_sample_dict "$E2E_WORK/sample.dic"
e2e_tarvolen "$E2E_WORK/sample.dic"

# edit_state TEXT: the state of the Edit menu item with that text, as opening the menu makes it.
edit_state() { e2e_menu_item "$E2E_MAIN" "$1" --update; }

e2e_expect_eq "Copy without a selection" "$(edit_state '&Copy\tCtrl+C')" grayed
e2e_expect_eq "Cut without a selection" "$(edit_state 'Cu&t\tCtrl+X')" grayed
# Nothing typed and no step of the document: nothing to undo.
e2e_expect_eq "Undo with an editor" "$(edit_state '&Undo\tCtrl+Z')" grayed

# Select the whole source text "Close": the caret to the start (a second Home goes to the grid, which
# stays in the first column), then Shift+End. The source cell's editor is read-only: Copy, no Cut.
e2e_key Home Home shift+End
e2e_expect_eq "Copy with a selection" "$(edit_state '&Copy\tCtrl+C')" enabled
e2e_expect_eq "Cut with a selection in a source text" "$(edit_state 'Cu&t\tCtrl+X')" grayed
e2e_key ctrl+Insert
e2e_expect_eq "Paste into a source text" "$(edit_state '&Paste\tCtrl+V')" grayed

# Right ends the selection (with a selection the editor keeps the arrow keys), Ctrl+Right moves on.
e2e_key Right ctrl+Right
e2e_expect_eq "translation of Close before pasting" "$(e2e_focus "$E2E_MAIN" | cut -f6)" ""
e2e_expect_eq "Paste with text on the clipboard" "$(edit_state '&Paste\tCtrl+V')" enabled
e2e_key shift+Insert
e2e_expect_eq "editor after Shift+Insert" "$(e2e_focus "$E2E_MAIN" | cut -f6)" "Close"
e2e_key Down
e2e_expect_sample_rows "Close"

# The source text itself was only copied.
e2e_expect_eq "source text of the first row" "$(e2e_rows | head -n1 | cut -f3)" "Close"
