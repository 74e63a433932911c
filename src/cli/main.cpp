// tarvol: the console tool for dictionaries; see 'tarvol --help'.
#include "cli/CTarvol.h"
#include "cli/CTarvolConsole.h"

int main(int argc, char** argv)
{
    CTarvolConsole console;
    CTarvol tarvol(console);
    return tarvol.Run(argc, argv);
}
