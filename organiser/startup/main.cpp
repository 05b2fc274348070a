// kestrel: the desktop clock with its alarms, calendar, diary, to-do list
// and note-pad.
#include "organiser/startup/startup.h"

int main(int argc, char** argv)
{
    return organiser::runKestrel(argc, argv);
}
