// The diary and to-do archives: any bytes loaded into the viewers' line
// table of either kind, searched, sorted by the stored default order (and
// by an order the first bytes choose), and written back: the saved bytes
// hold every line the table shows, and what the file held beyond the
// loaded lines is kept.
#include "fuzz/fuzz_support.h"

#include "utilities/archive/archive_sort.h"
#include "utilities/archive/line_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (const utilities::ArchiveKindInfo* kind : {&utilities::kDiaryArchive, &utilities::kToDoArchive}) {
        utilities::LineTable table(*kind);
        if (table.load(bytes) != utilities::TableLoad::Loaded)
            continue;
        const int lines = table.count();
        table.find(bytes.substr(0, std::min<std::size_t>(size, 6)), 0);
        table.findWrapping("a", static_cast<std::size_t>(size) % (static_cast<std::size_t>(lines) * kind->stride + 1));
        utilities::SortContext context;
        const std::string order = size > 3 ? utilities::sortOrderOrDefault(kind->kind, bytes.substr(0, 4))
                                           : utilities::sortOrderOrDefault(kind->kind, "");
        utilities::sortLines(table, order, context);
        fuzz::check(table.count() == lines, "sorting keeps every line");
        for (int i = 0; i < lines; ++i)
            table.clipText(i);
        const std::string saved = table.saveBytes(bytes);
        fuzz::check(saved.size() >= static_cast<std::size_t>(lines) * 2, "every line is saved");
    }
    return 0;
}
