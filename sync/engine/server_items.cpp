// Reading the collection's objects with libical.
#include "sync/engine/server_items.h"

#include "platform/net/webdav.h"

#include <cstdio>
#include <memory>

namespace kssync {

namespace {

using Component = std::unique_ptr<icalcomponent, void (*)(icalcomponent*)>;

// Parses the text of each object and settles its kind through a row of checks, from the coarsest
// to the finest: readable at all, free of errors, one sort of component, not repeating,
// convertible to one diary entry. An item starts as Unsupported, so a check that sets only `why`
// before returning has still classified it. For damaged objects libical leaves error properties in
// the tree; the first is looked for on the root, then on its direct components, with a fixed text
// when none is found.
std::string firstError(icalcomponent* root)
{
    icalproperty* p = icalcomponent_get_first_property(root, ICAL_XLICERROR_PROPERTY);
    for (icalcomponent* c = icalcomponent_get_first_component(root, ICAL_ANY_COMPONENT); !p && c;
         c = icalcomponent_get_next_component(root, ICAL_ANY_COMPONENT))
        p = icalcomponent_get_first_property(c, ICAL_XLICERROR_PROPERTY);
    return p && icalproperty_get_xlicerror(p) ? icalproperty_get_xlicerror(p) : "unreadable lines";
}

void classify(ServerItem& item, const exchange::LineForm& form)
{
    // Frees the tree on every return. The component, UID and summary pointers below point into it,
    // so the strings are copied.
    Component root(icalparser_parse_string(item.object.data.c_str()), icalcomponent_free);
    if (!root || icalcomponent_isa(root.get()) != ICAL_VCALENDAR_COMPONENT) {
        item.kind = ItemKind::Damaged;
        item.why = "not an iCalendar object";
        return;
    }
    if (icalcomponent_count_errors(root.get()) > 0) {
        item.kind = ItemKind::Damaged;
        item.why = firstError(root.get());
        return;
    }
    const int events = icalcomponent_count_components(root.get(), ICAL_VEVENT_COMPONENT);
    const int tasks = icalcomponent_count_components(root.get(), ICAL_VTODO_COMPONENT);
    // With no event a task is asked for, so `c` is null when there is neither.
    icalcomponent* c =
        icalcomponent_get_first_component(root.get(), events ? ICAL_VEVENT_COMPONENT : ICAL_VTODO_COMPONENT);
    if (!c || (events && tasks)) {
        item.why = "neither one event nor one task";
        return;
    }
    const char* uid = icalcomponent_get_uid(c);
    item.uid = uid ? uid : "";
    const char* summary = icalcomponent_get_summary(c);
    item.summary = summary ? summary : "";
    if (tasks) {
        item.kind = tasks == 1 ? ItemKind::Task : ItemKind::Unsupported;
        if (tasks != 1)
            item.why = "a task with several parts";
        return;
    }
    // Several events in one object are treated as a repeating one.
    if (events > 1 || icalcomponent_get_first_property(c, ICAL_RRULE_PROPERTY)) {
        item.why = "a repeating event";
        return;
    }
    const std::vector<exchange::ImportedEntry> entries = exchange::eventEntries(c, root.get(), form, item.notes);
    if (entries.size() != 1) {
        // The last note becomes the reason, and the notes are cleared so that it is not held
        // twice.
        item.why = item.notes.empty() ? "an event the diary cannot hold" : item.notes.back();
        item.notes.clear();
        return;
    }
    item.kind = ItemKind::Event;
    item.entry = entries.front();
}

}  // namespace

std::string dateKey(int day, int month, int year)
{
    char buf[16];
    // Zero padding keeps the key at eight characters: 5 January 2027 gives "20270105".
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", year, month, day);
    return buf;
}

std::vector<ServerItem> classifyObjects(const std::vector<CalendarObject>& objects, const exchange::LineForm& form)
{
    std::vector<ServerItem> out;
    for (const CalendarObject& o : objects) {
        ServerItem item;
        item.object = o;
        item.path = platform::davPath(o.href);
        classify(item, form);
        out.push_back(std::move(item));
    }
    return out;
}

}  // namespace kssync
