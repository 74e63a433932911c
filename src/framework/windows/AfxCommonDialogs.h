// The common file and font dialogs for the real modal handler: the window layer shows them.
#pragma once

// Installs the show procedures of the file and font dialog requests (AfxSetModalShowProc). Called
// when the window layer starts up and again before a request of the dialog classes; calling it twice
// does no harm.
void AfxInstallCommonDialogs();
