// tarvol: the console tool for dictionaries; see 'tarvol --help'.
#include "cli/CTarvol.h"
#include "cli/CTarvolConsole.h"

#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    static CTarvolConsole console;
    CTarvol* pTarvol = new CTarvol(console); // deliberately never deleted, see below
    int nStatus = pTarvol->Run(argc, argv);
    // A dictionary of a million entries takes a good part of a second to free entry by entry; the
    // system takes the whole memory back at once.
    if (fflush(stdout) != 0 || fflush(stderr) != 0)
        nStatus = CTarvol::EXIT_ERROR;
    _exit(nStatus);
}
