// The tune file: read over the built-in tunes from any bytes; what is
// written of that table reads back to the same table.
#include "fuzz/fuzz_support.h"

#include "organiser/clock/tune_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    organiser::TuneTable table;
    organiser::parseTunes(table, std::string_view(reinterpret_cast<const char*>(data), size));
    const std::string written = organiser::formatTunes(table);
    fuzz::check(written.size() == 10u * organiser::kTuneRecordSize, "the tune file is 1910 bytes");
    organiser::TuneTable again;
    organiser::parseTunes(again, written);
    fuzz::check(organiser::formatTunes(again) == written, "a written tune file reads back the same");
    return 0;
}
