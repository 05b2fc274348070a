// ksshift: converts the oldest diary file "KESTREL.$$D" into "KESTREL.D$$".
#include <iostream>

#include "converters/shift/shift_run.h"

int main()
{
    return converters::runShift(std::cout);
}
