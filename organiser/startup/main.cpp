// kestrel: the desktop clock with its alarms, calendar, diary, to-do list
// and note-pad.
#include "foundation/cli/program_info.h"
#include "organiser/startup/startup.h"

int main(int argc, char** argv)
{
    if (const auto status = foundation::answerInfoOptions(argc, argv, "kestrel"))
        return *status;
    return organiser::runKestrel(argc, argv);
}
