// kslift: converts the old diary, to-do and note-pad files of the working
// directory into the current forms.
#include <iostream>

#include "foundation/cli/program_info.h"

#include "converters/lift/lift_run.h"

int main(int argc, char** argv)
{
    if (const auto status = foundation::answerInfoOptions(argc, argv, "kslift"))
        return *status;
    return converters::runLift(std::cout, converters::nationalHourStyle());
}
