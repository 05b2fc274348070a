// Diary entries to VEVENTs and VEVENTs to diary lines.
#include "exchange/ical/diary_events.h"

#include "exchange/ical/calendar_text.h"
#include "organiser/diary/dates.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <string_view>

namespace exchange {

namespace {

namespace pos = organiser::line_pos;

// Converts diary entries to libical events and back. diaryEvent builds a VEVENT from one entry; in
// the other direction eventEntries works out the dates a VEVENT falls on, moves each to local time
// and has eventLine fill a diary line for it. Both directions share the category table and the X-
// property names, so the import recognises what the export wrote. A property or component added to
// a parent belongs to that parent from then on. Most of what an import cannot carry over is told
// to the caller as sentences in `notes`.
struct MarkCategory {
    char mark;
    const char* category;
};
// The export looks a row up by its mark, the import by its category text without regard to case.
// Changing a text here means that files exported earlier no longer give their mark back.
constexpr MarkCategory kMarkCategories[] = {
    {organiser::kOutOfOffice, "Out-of-Office"},
    {organiser::kPersonalHoliday, "Holiday"},
    {organiser::kNationalHoliday, "National-Holiday"},
};

// findX compares these names exactly, so renaming one makes the import pass over that property in
// files already written.
constexpr const char* kTextProperty = "X-KESTREL-TEXT";
constexpr const char* kCompletedProperty = "X-KESTREL-COMPLETED";
constexpr const char* kTuneProperty = "X-KESTREL-TUNE";

// libical copies the value, and the component owns the property after the add, so the caller has
// nothing to free.
void addX(icalcomponent* c, const char* name, const std::string& value)
{
    icalproperty* p = icalproperty_new_x(value.c_str());
    icalproperty_set_x_name(p, name);
    icalcomponent_add_property(c, p);
}

// Gives the value of the first property with that name, still owned by the component, or nullptr.
// The walk uses the component's single property cursor, so calling this inside another property
// loop over the same component would upset that loop.
const char* findX(icalcomponent* c, std::string_view name)
{
    for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_X_PROPERTY); p;
         p = icalcomponent_get_next_property(c, ICAL_X_PROPERTY)) {
        const char* n = icalproperty_get_x_name(p);
        if (n && name == n)
            return icalproperty_get_x(p);
    }
    return nullptr;
}

// The sizes are compared first because std::equal reads as many characters of b as a has. The
// casts keep std::tolower defined for bytes above 0x7F, which are negative where char is signed.
bool sameText(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The null time leaves the zone unset, and that makes the result floating: libical writes it
// without a "Z" or a TZID. Seconds stay 0.
icaltimetype floatingTime(int day, int month, int year, int hour, int minute)
{
    icaltimetype t = icaltime_null_time();
    t.year = year;
    t.month = month;
    t.day = day;
    t.hour = hour;
    t.minute = minute;
    t.is_date = 0;
    return t;
}

// A time of another calendar as the local wall-clock time the diary keeps:
// UTC and zoned times are converted, floating times and dates stay.
icaltimetype toLocal(icaltimetype t)
{
    if (t.is_date || (!icaltime_is_utc(t) && !t.zone))
        return t;
    // The detour through seconds since the epoch lets the time zone of the machine, with its
    // summer time, decide the result: 23:30 UTC becomes 01:30 on the next day where local time is
    // two hours ahead. Seconds are dropped, as the diary keeps minutes.
    const time_t seconds = icaltime_as_timet_with_zone(t, t.zone);
    std::tm local{};
    localtime_r(&seconds, &local);
    return floatingTime(local.tm_mday, local.tm_mon + 1, local.tm_year + 1900, local.tm_hour, local.tm_min);
}

// Overwrites five characters from hourPos and adds no terminator, since the text is a fixed field
// inside the line. The meridian character is set only in the twelve-hour form: 00:05 becomes
// "12:05" with beforeNoon, 13:05 becomes "01:05" with afterNoon.
void putTime(char* text, int hourPos, int meridianPos, int hour, int minute, const LineForm& form)
{
    int shown = hour;
    if (form.twelveHour) {
        shown = hour % 12 == 0 ? 12 : hour % 12;
        text[meridianPos] = hour < 12 ? form.beforeNoon : form.afterNoon;
    }
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", shown);
    text[hourPos] = buf[0];
    text[hourPos + 1] = buf[1];
    text[hourPos + 2] = form.timeSeparator;
    std::snprintf(buf, sizeof buf, "%02d", minute);
    text[hourPos + 3] = buf[0];
    text[hourPos + 4] = buf[1];
}

// The lead time of the event's first alarm before its start, in minutes;
// -1 when it has none the diary can hold.
int alarmLead(icalcomponent* event, std::vector<std::string>& notes, const std::string& what)
{
    icalcomponent* alarm = icalcomponent_get_first_component(event, ICAL_VALARM_COMPONENT);
    if (!alarm)
        return -1;
    icalproperty* p = icalcomponent_get_first_property(alarm, ICAL_TRIGGER_PROPERTY);
    if (!p)
        return -1;
    const icaltriggertype trigger = icalproperty_get_trigger(p);
    icalparameter* related = icalproperty_get_first_parameter(p, ICAL_RELATED_PARAMETER);
    const bool fromEnd = related && icalparameter_get_related(related) == ICAL_RELATED_END;
    // A trigger with a time of its own has no lead to compute, and one related to the end would
    // need the event's length, so both are given up with a note.
    if (!icaltime_is_null_time(trigger.time) || fromEnd) {
        notes.push_back(what + ": an alarm at a fixed time or after the end is not kept");
        return -1;
    }
    const int seconds = icaldurationtype_as_int(trigger.duration);
    // A trigger before the start is a negative duration, so -900 seconds gives a lead of 15
    // minutes.
    const int minutes = -seconds / 60;
    // The line has two digits for the lead, hence the limit of 99. A trigger after the start, or
    // one that is not a whole number of minutes, has no form there either.
    if (seconds > 0 || minutes > 99 || seconds % 60 != 0) {
        notes.push_back(what + ": an alarm " + std::to_string(minutes) +
                        " minutes before the start is outside 0-99 minutes and is not kept");
        return -1;
    }
    return minutes;
}

}  // namespace

icalcomponent* newCalendar()
{
    icalcomponent* cal = icalcomponent_new(ICAL_VCALENDAR_COMPONENT);
    icalcomponent_add_property(cal, icalproperty_new_version("2.0"));
    icalcomponent_add_property(cal, icalproperty_new_prodid(kProductId));
    return cal;
}

std::string diaryUid(const std::string& fileStem, const DiaryEntry& entry)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d-%d", entry.year, entry.month, entry.day, entry.recordNumber);
    std::string stem;
    for (char c : fileStem)
        stem += std::isalnum(static_cast<unsigned char>(c))
                    ? static_cast<char>(std::tolower(static_cast<unsigned char>(c)))
                    : '_';
    return "kestrel-" + stem + "-" + buf + "@kestrel.invalid";
}

// The caller owns the returned event until it is added to a calendar. Optional fields of the line
// become properties only when they hold something usable, so a blank tune or alarm field leaves no
// trace in the event.
icalcomponent* diaryEvent(const DiaryEntry& entry, const std::string& uid, icaltimetype stamp)
{
    const organiser::DiaryLine& line = entry.line;
    icalcomponent* event = icalcomponent_new(ICAL_VEVENT_COMPONENT);
    icalcomponent_add_property(event, icalproperty_new_uid(uid.c_str()));
    icalcomponent_add_property(event, icalproperty_new_dtstamp(stamp));
    if (entry.startHour < 0) {
        // The null date has is_date set, so DTSTART is written as a plain date. Without a DTEND
        // such an event lasts that one day.
        icaltimetype date = icaltime_null_date();
        date.year = entry.year;
        date.month = entry.month;
        date.day = entry.day;
        icalcomponent_add_property(event, icalproperty_new_dtstart(date));
    } else {
        const icaltimetype start = floatingTime(entry.day, entry.month, entry.year, entry.startHour, entry.startMinute);
        icalcomponent_add_property(event, icalproperty_new_dtstart(start));
        if (entry.endHour >= 0) {
            // Built on the start's date at first; when it has to move, icaltime_adjust carries the
            // extra day over the end of a month or year.
            icaltimetype end = floatingTime(entry.day, entry.month, entry.year, entry.endHour, entry.endMinute);
            // An end before the start (23:00 to 01:00, or "00:00") is on the next day.
            if (entry.endHour * 60 + entry.endMinute < entry.startHour * 60 + entry.startMinute)
                icaltime_adjust(&end, 1, 0, 0, 0);
            icalcomponent_add_property(event, icalproperty_new_dtend(end));
        }
    }
    const std::string summary = displayUtf8(line.description());
    // An entry of only a day mark has no text; an empty SUMMARY is not valid.
    if (!summary.empty())
        icalcomponent_add_property(event, icalproperty_new_summary(summary.c_str()));
    const std::string exact = fileFormUtf8(line.description());
    // Glyph pictures and escapes do not survive the display form: the exact
    // text goes along for the diaries that read it back.
    const std::string_view d = line.description();
    const bool escaped = std::any_of(d.begin(), d.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) == 0xFE;
    });
    if (exact != summary || escaped)
        addX(event, kTextProperty, exact);
    icalcomponent_add_property(event, icalproperty_new_status(ICAL_STATUS_CONFIRMED));
    if (line.completion() == organiser::kCompleted)
        addX(event, kCompletedProperty, "TRUE");
    // A mark that is not in the table gives no CATEGORIES at all.
    for (const MarkCategory& m : kMarkCategories)
        if (line.dayMark() == m.mark)
            icalcomponent_add_property(event, icalproperty_new_categories(m.category));
    const char tune = line.text[pos::kTune];
    if (tune >= '0' && tune <= '9')
        addX(event, kTuneProperty, std::string(1, tune));
    const char* lead = line.text + pos::kAlarmLead;
    // Both characters must be digits. "15" becomes -(1 * 10 + 5) * 60 = -900 seconds, and "00"
    // still makes an alarm, at the start itself.
    if (lead[0] >= '0' && lead[0] <= '9' && lead[1] >= '0' && lead[1] <= '9') {
        icalcomponent* alarm = icalcomponent_new(ICAL_VALARM_COMPONENT);
        icalcomponent_add_property(alarm, icalproperty_new_action(ICAL_ACTION_DISPLAY));
        icaltriggertype trigger{};
        // With a null time libical writes the trigger as a duration; any other time would make it
        // an absolute one.
        trigger.time = icaltime_null_time();
        trigger.duration = icaldurationtype_from_int(-((lead[0] - '0') * 10 + (lead[1] - '0')) * 60);
        icalcomponent_add_property(alarm, icalproperty_new_trigger(trigger));
        // A DISPLAY alarm must have a DESCRIPTION, so an entry without text gets a fixed one.
        icalcomponent_add_property(alarm,
                                   icalproperty_new_description(summary.empty() ? "Kestrel alarm" : summary.c_str()));
        icalcomponent_add_component(event, alarm);
    }
    return event;
}

// `start` and `end` have to be local already, because their hours and minutes go into the line as
// they are. The line begins in its default state and each field is laid over it only when the
// event supplies a usable value.
organiser::DiaryLine eventLine(icalcomponent* event, icaltimetype start, icaltimetype end, bool hasEnd,
                               const LineForm& form, std::vector<std::string>& notes)
{
    organiser::DiaryLine line;
    const char* summary = icalcomponent_get_summary(event);
    const char* exact = findX(event, kTextProperty);
    // If nothing but blanks comes back, the erase below removes the whole text: the search gives
    // npos, and std::min brings that down to the size.
    std::string text = entryTextOf(summary, exact);
    // A description never begins with a blank on the diary page.
    text.erase(0, std::min(text.find_first_not_of(' '), text.size()));
    const std::string what = "\"" + std::string(summary ? summary : "") + "\"";
    // The text is in code page 437 by now, one byte to a character, so an accented letter that
    // takes two bytes in UTF-8 counts once.
    if (text.size() > static_cast<std::size_t>(pos::kDescriptionLength))
        notes.push_back(what + ": the text is cut to 180 characters");
    line.setDescription(text);

    for (icalproperty* p = icalcomponent_get_first_property(event, ICAL_CATEGORIES_PROPERTY); p;
         p = icalcomponent_get_next_property(event, ICAL_CATEGORIES_PROPERTY)) {
        const std::string_view value = icalproperty_get_categories(p) ? icalproperty_get_categories(p) : "";
        // One property may list several categories, comma-separated.
        std::size_t from = 0;
        while (from <= value.size()) {
            // For "Holiday,Work" the first pass takes 0 to 7 and the second 8 to 12; `from` is
            // then 13, beyond the size, and the loop ends. The line has room for one mark, so when
            // several categories match, the last one stands.
            const std::size_t comma = std::min(value.find(',', from), value.size());
            const std::string_view one = value.substr(from, comma - from);
            for (const MarkCategory& m : kMarkCategories)
                if (sameText(one, m.category))
                    line.text[pos::kDayMark] = m.mark;
            from = comma + 1;
        }
    }
    const char* completed = findX(event, kCompletedProperty);
    if (completed && sameText(completed, "TRUE"))
        line.text[pos::kCompletion] = organiser::kCompleted;

    // An untimed entry gets no alarm either, as the lead counts back from a start time.
    if (!start.is_date) {
        putTime(line.text, pos::kStartHour, pos::kStartMeridian, start.hour, start.minute, form);
        if (hasEnd && !end.is_date)
            putTime(line.text, pos::kEndHour, pos::kEndMeridian, end.hour, end.minute, form);
        const int lead = alarmLead(event, notes, what);
        if (lead >= 0) {
            // Both digits are always written, so a lead of 5 minutes is stored as "05", the form
            // the export looks for.
            line.text[pos::kAlarmLead] = static_cast<char>('0' + lead / 10);
            line.text[pos::kAlarmLead + 1] = static_cast<char>('0' + lead % 10);
        }
    }
    const char* tune = findX(event, kTuneProperty);
    // Only a single digit is taken; a value such as "12" is passed over, because the line has one
    // character for the tune.
    if (tune && tune[0] >= '0' && tune[0] <= '9' && tune[1] == 0)
        line.text[pos::kTune] = tune[0];
    // An event without a title still stands in the diary.
    if (line.isEmpty())
        line.setDescription("?");
    return line;
}

// First turns away events that are cancelled or have no start, then lists the starts in the
// event's own zone, and only then converts each to local time. Repeating before converting
// matters: a weekly 09:00 in another zone stays at 09:00 there when its summer time begins, even
// if the local hour changes.
std::vector<ImportedEntry> eventEntries(icalcomponent* event, icalcomponent* /*calendar*/, const LineForm& form,
                                        std::vector<std::string>& notes)
{
    std::vector<ImportedEntry> out;
    const char* summary = icalcomponent_get_summary(event);
    const std::string what = "\"" + std::string(summary ? summary : "") + "\"";
    if (icalcomponent_get_status(event) == ICAL_STATUS_CANCELLED) {
        notes.push_back(what + ": a cancelled event is not imported");
        return out;
    }
    const icaltimetype start = icalcomponent_get_dtstart(event);
    if (icaltime_is_null_time(start)) {
        notes.push_back(what + ": an event without a start is not imported");
        return out;
    }
    const icaltimetype end = icalcomponent_get_dtend(event);
    // An end that is not later than the start counts as none, and so does the end of an all-day
    // event; the entry then has no end time.
    const bool hasEnd = !icaltime_is_null_time(end) && !start.is_date && icaltime_compare(end, start) > 0;
    // DTEND belongs to the first occurrence only, so the length is kept and added to every start
    // below.
    const icaldurationtype length = hasEnd ? icaltime_subtract(end, start) : icaldurationtype_null_duration();

    std::vector<icaltimetype> starts;
    icalproperty* rrule = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY);
    if (!rrule) {
        starts.push_back(start);
    } else {
        std::vector<icaltimetype> excluded;
        for (icalproperty* p = icalcomponent_get_first_property(event, ICAL_EXDATE_PROPERTY); p;
             p = icalcomponent_get_next_property(event, ICAL_EXDATE_PROPERTY))
            excluded.push_back(icalproperty_get_exdate(p));
        icalrecur_iterator* it = icalrecur_iterator_new(icalproperty_get_rrule(rrule), start);
        // The 50 occurrences count from the start; a guard ends a rule that
        // yields no usable date.
        for (int guard = 0; it && guard < 10000 && static_cast<int>(starts.size()) < kMaxOccurrences; ++guard) {
            const icaltimetype next = icalrecur_iterator_next(it);
            // A null time means that the rule has run out. Occurrences come in ascending order, so
            // the first one past the last diary year ends the search as well.
            if (icaltime_is_null_time(next) || next.year > organiser::kLastYear)
                break;
            // An exclusion given as a date removes whatever falls on that day; one with a time
            // must match the occurrence exactly. Excluded occurrences do not use up the limit,
            // though they do count towards the guard.
            const bool skip = std::any_of(excluded.begin(), excluded.end(), [&](const icaltimetype& x) {
                return x.is_date ? icaltime_compare_date_only(x, next) == 0 : icaltime_compare(x, next) == 0;
            });
            if (!skip)
                starts.push_back(next);
        }
        if (it)
            icalrecur_iterator_free(it);
        if (static_cast<int>(starts.size()) == kMaxOccurrences)
            notes.push_back(what + ": a repeating event is imported with its first 50 occurrences");
    }
    int outside = 0;
    for (const icaltimetype& s : starts) {
        icaltimetype localStart = toLocal(s);
        icaltimetype localEnd = hasEnd ? toLocal(icaltime_add(s, length)) : icaltime_null_time();
        // The year is tested after conversion, since an occurrence close to midnight on New Year's
        // Eve can land in another year locally.
        if (localStart.year < organiser::kFirstYear || localStart.year > organiser::kLastYear) {
            ++outside;
            continue;
        }
        ImportedEntry entry;
        entry.day = localStart.day;
        entry.month = localStart.month;
        entry.year = localStart.year;
        entry.line = eventLine(event, localStart, localEnd, hasEnd, form, notes);
        out.push_back(entry);
    }
    if (outside)
        notes.push_back(what + ": " + std::to_string(outside) + (outside == 1 ? " date is" : " dates are") +
                        " outside 1989-2088 and not imported");
    return out;
}

}  // namespace exchange
