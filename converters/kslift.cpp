// kslift: converts the old diary, to-do and note-pad files of the working
// directory into the current forms.
#include <iostream>

#include "converters/lift/lift_run.h"

int main()
{
    return converters::runLift(std::cout, converters::nationalHourStyle());
}
