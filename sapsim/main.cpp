// SPDX-License-Identifier: MIT
#include "sapsim/Program.h"

// Passes the arguments to runProgram, whose result becomes the exit code.
int main(int argc, char **argv)
{
    return sapsim::runProgram(argc, argv);
}
