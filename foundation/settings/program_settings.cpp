// The running program's settings record.
#include "foundation/settings/program_settings.h"

namespace foundation {

ProgramSettings& programSettings()
{
    static ProgramSettings settings;
    return settings;
}

}  // namespace foundation
