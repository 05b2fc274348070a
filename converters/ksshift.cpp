// ksshift: converts the oldest diary file "KESTREL.$$D" into "KESTREL.D$$".
#include <iostream>

#include "foundation/cli/program_info.h"

#include "converters/shift/shift_run.h"

int main(int argc, char** argv)
{
    if (const auto status = foundation::answerInfoOptions(argc, argv, "ksshift"))
        return *status;
    return converters::runShift(std::cout);
}
