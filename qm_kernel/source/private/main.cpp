// The kernel program's entry: one kernel object for the whole run.
#include "private/qm_kernel.h"

int main(int argc, char** argv)
{
    qm_kernel kernel;
    kernel.SetProgramArguments(argc, argv);
    return kernel.Run();
}
