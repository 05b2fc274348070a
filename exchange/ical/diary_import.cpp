// Parsing a calendar file and writing its entries into a diary.
#include "exchange/ical/diary_import.h"

#include "organiser/diary/diary_store.h"

#include <cstdio>
#include <memory>
#include <tuple>

namespace exchange {

namespace {

using DateKey = std::tuple<int, int, int>;  // year, month, day

// Imports in two stages joined by a list of entries: parseCalendar turns calendar text into
// entries without touching a diary, and writeEntries puts them into a store. A calendar in which
// libical met an error is refused as a whole, before any event is converted. Writing keeps a list
// of lines for each day, so an entry equal to one already present is counted rather than written
// twice. Both results get ok only at the very end, so every early return reports failure.
std::string dateText(const ImportedEntry& e)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", e.year, e.month, e.day);
    return buf;
}

std::string summaryOf(const ImportedEntry& e)
{
    std::string_view d = e.line.description();
    const std::size_t end = d.find_last_not_of(' ');
    return std::string(d.substr(0, end == std::string_view::npos ? 0 : end + 1));
}

// eventEntries moves only the cursors inside `ev`, so the walk over the components of `cal` can go
// on after each call.
void collectEvents(icalcomponent* cal, const LineForm& form, ParsedCalendar& out)
{
    for (icalcomponent* ev = icalcomponent_get_first_component(cal, ICAL_VEVENT_COMPONENT); ev;
         ev = icalcomponent_get_next_component(cal, ICAL_VEVENT_COMPONENT)) {
        std::vector<ImportedEntry> entries = eventEntries(ev, cal, form, out.notes);
        out.entries.insert(out.entries.end(), entries.begin(), entries.end());
    }
}

}  // namespace

ParsedCalendar parseCalendar(std::string_view icsText, const LineForm& form)
{
    ParsedCalendar out;
    // The parser wants a terminated string, which a string_view does not promise.
    const std::string text(icsText);
    // The deleter frees the whole tree on every return; the entries and notes are copies and
    // outlive it.
    std::unique_ptr<icalcomponent, void (*)(icalcomponent*)> root(icalparser_parse_string(text.c_str()),
                                                                  icalcomponent_free);
    if (!root) {
        out.error = "not an iCalendar file";
        return out;
    }
    // libical keeps what it could not read as X-LIC-ERROR properties.
    if (icalcomponent_count_errors(root.get()) > 0) {
        icalcomponent* bad = root.get();
        // The errors are counted through the whole tree, but the text is looked for only in the
        // root and its direct children. An error deeper down, in an alarm for instance, is
        // reported as "unreadable lines".
        icalproperty* p = icalcomponent_get_first_property(bad, ICAL_XLICERROR_PROPERTY);
        for (icalcomponent* c = icalcomponent_get_first_component(bad, ICAL_ANY_COMPONENT); !p && c;
             c = icalcomponent_get_next_component(bad, ICAL_ANY_COMPONENT))
            p = icalcomponent_get_first_property(c, ICAL_XLICERROR_PROPERTY);
        out.error = std::string("damaged calendar: ") +
                    (p && icalproperty_get_xlicerror(p) ? icalproperty_get_xlicerror(p) : "unreadable lines");
        return out;
    }
    // A text with one calendar has it as the root; several calendars come wrapped in an XROOT
    // component, and each is then read in turn.
    const icalcomponent_kind kind = icalcomponent_isa(root.get());
    if (kind == ICAL_VCALENDAR_COMPONENT) {
        collectEvents(root.get(), form, out);
    } else if (kind == ICAL_XROOT_COMPONENT) {
        for (icalcomponent* c = icalcomponent_get_first_component(root.get(), ICAL_VCALENDAR_COMPONENT); c;
             c = icalcomponent_get_next_component(root.get(), ICAL_VCALENDAR_COMPONENT))
            collectEvents(c, form, out);
    } else {
        out.error = "not an iCalendar file (no VCALENDAR)";
        return out;
    }
    out.ok = true;
    return out;
}

ImportResult writeEntries(organiser::DiaryStore& store, const std::vector<ImportedEntry>& entries)
{
    ImportResult result;
    organiser::DiaryRecordWriter writer(store);
    if (!writer.isOpen())
        return result;

    // What each day already holds, read before anything is written (the
    // index is sorted again only when the writer closes).
    std::map<DateKey, std::vector<organiser::DiaryLine>> days;
    for (const ImportedEntry& e : entries) {
        const DateKey key{e.year, e.month, e.day};
        // Several entries can share a date; its lines are loaded once.
        if (days.count(key))
            continue;
        std::vector<organiser::DiaryLine>& lines = days[key];
        const int first = store.index().firstSlotOn(e.day, e.month, e.year);
        // Relies on the records of one day standing side by side in the index, so the first other
        // date ends the loop. A negative first slot leaves the day with an empty list.
        for (int slot = first; slot >= 0 && slot < store.index().recordCount &&
                               store.index().slots[slot].sameDate(e.day, e.month, e.year);
             ++slot) {
            organiser::DiaryLine line;
            if (!writer.read(slot, line))
                return result;
            lines.push_back(line);
        }
    }
    bool full = false;
    for (const ImportedEntry& e : entries) {
        std::vector<organiser::DiaryLine>& lines = days[{e.year, e.month, e.day}];
        bool there = false;
        // The list also holds what this run has written, so an event that appears twice in the
        // calendar is written once.
        for (const organiser::DiaryLine& l : lines)
            there = there || l == e.line;
        if (there) {
            ++result.alreadyThere;
            continue;
        }
        // Once the diary is full the loop still goes on, so that the remaining entries are counted
        // as already there or refused. This test therefore has to follow the duplicate check.
        if (full) {
            ++result.refused;
            continue;
        }
        // Lines written in this run count as well: a day with 17 entries takes one more and
        // refuses the next.
        if (static_cast<int>(lines.size()) >= organiser::kDiaryPageLines) {
            result.notes.push_back(dateText(e) + ": the day already holds 18 entries; \"" + summaryOf(e) +
                                   "\" is not imported");
            ++result.refused;
            continue;
        }
        const int slot = writer.allocate(e.day, e.month, e.year);
        if (slot < 0) {
            full = true;
            ++result.refused;
            continue;
        }
        if (!writer.write(slot, e.day, e.month, e.year, e.line))
            return result;
        // The index does not show the new record yet, so the list is kept up by hand for the
        // duplicate check and the page limit.
        lines.push_back(e.line);
        ++result.written;
    }
    // A failed close makes the whole import a failure, even when every write succeeded.
    if (!writer.close())
        return result;
    result.diaryFull = full;
    result.ok = true;
    return result;
}

}  // namespace exchange
