// ZQ731: the link program.
#include "app/ProgramMain.h"

int main(int argc, char** argv)
{
    return RunLinkProgram(argc, argv);
}
