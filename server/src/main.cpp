/*
 * Passes the process arguments to the command-line runner and returns its exit status.
 */
#include "cli/command_line.h"

int main(int argc, char *argv[])
{
    return kelvory::server::runCommandLine(argc, argv);
}
