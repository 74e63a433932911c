// The grid's resource numbers, shared by its resource script and its code.
#pragma once

// The row-sizing cursor (a vertical split bar) shown over the sizing zone of a row header.
#define TCL_IDC_ROWSIZE 30981
