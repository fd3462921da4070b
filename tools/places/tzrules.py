"""A tz database zone over one year, from zdump, as one ZONE line can tell it.

A ZONE line holds a standard and a daylight offset and label and one start
and one end of daylight time (GMT); the program moves the two dates into later
years keeping their weekday.  A zone whose year has one daylight period (two
changes, back to the state the year began with) is written that way; a zone
without changes has no daylight time; any other year (a zone that moved its
standard offset, or had two daylight periods) is written without daylight time
in the state of the middle of the year, and reported.
"""

import calendar
import math
import datetime
import re
import subprocess

LABEL_LENGTH = 7
YEARS_AFTER = 10   # following years for which the written dates should hold
SOURCE_YEARS = 6   # how far from the year the written dates may come from

_LINE = re.compile(
    r"^\S+\s+\w{3} (\w{3})\s+(\d+) (\d\d):(\d\d):(\d\d) (-?\d+) UTC? = .* "
    r"(\S+) isdst=(\d) gmtoff=(-?\d+)$")

_MONTHS = {m: i for i, m in enumerate(calendar.month_abbr) if m}


class State:
    def __init__(self, offset_seconds, daylight, label):
        self.offset_seconds = offset_seconds
        self.daylight = daylight
        self.label = label[:LABEL_LENGTH]

    def key(self):
        return (self.offset_seconds, self.daylight, self.label)

    def __eq__(self, other):
        return self.key() == other.key()


class ZoneRule:
    """What one ZONE line says about a zone."""

    def __init__(self, standard, daylight=None, start=None, end=None, note=None):
        self.years_right = 0      # following years the weekday rule keeps right
        self.standard = standard
        self.daylight = daylight  # None: no daylight time
        self.start = start        # datetime (UTC) of the change into daylight time
        self.end = end            # datetime (UTC) of the change back
        self.note = note          # why the zone is written without daylight time

    def key(self):
        d = self.daylight
        return (self.standard.key(), d.key() if d else None, self.start, self.end)

    def offset_at(self, moment):
        """Seconds east of GMT that the line gives for a UTC datetime, with
        the program's rule (a start after the end spans the new year)."""
        if self.daylight is None:
            return self.standard.offset_seconds
        if self.start <= self.end:
            inside = self.start <= moment <= self.end
        else:
            inside = not (self.end <= moment <= self.start)
        return (self.daylight if inside else self.standard).offset_seconds


def zdump_states(zone, year):
    """(UTC datetime, State) for every line zdump gives up to the end of year."""
    out = subprocess.run(["zdump", "-v", "-c", "1800,%d" % (year + 1), zone],
                         check=True, capture_output=True, text=True).stdout
    states = []
    for line in out.splitlines():
        m = _LINE.match(line)
        if not m:
            continue
        month, day, hh, mm, ss, y, label, isdst, gmtoff = m.groups()
        when = datetime.datetime(int(y), _MONTHS[month], int(day), int(hh), int(mm), int(ss))
        states.append((when, State(int(gmtoff), isdst == "1", label)))
    return states


def _fallback_state(zone, year):
    """A zone zdump lists no change for: its state from Python's zoneinfo."""
    import zoneinfo

    moment = datetime.datetime(year, 1, 1, tzinfo=datetime.timezone.utc)
    local = moment.astimezone(zoneinfo.ZoneInfo(zone))
    return State(int(local.utcoffset().total_seconds()), bool(local.dst()), local.tzname())


def _rule_of_year(states, zone, year):
    year_start = datetime.datetime(year, 1, 1)
    year_end = datetime.datetime(year + 1, 1, 1)
    before = [s for when, s in states if when < year_start]
    current = before[-1] if before else _fallback_state(zone, year)
    first = current
    changes = []
    for when, state in states:
        if when < year_start or when >= year_end:
            continue
        if state != current:
            changes.append((when, state))
            current = state
    if not changes:
        return ZoneRule(first)
    one_span = (len(changes) == 2 and changes[0][1].daylight != changes[1][1].daylight
                and changes[0][1].daylight != first.daylight and changes[1][1] == first)
    if one_span:
        (w0, s0), (w1, s1) = changes
        into_daylight, into_standard = ((w0, s0), (w1, s1)) if s0.daylight else ((w1, s1), (w0, s0))
        return ZoneRule(into_standard[1], into_daylight[1], into_daylight[0], into_standard[0])
    middle = datetime.datetime(year, 7, 1)
    state = first
    for when, s in changes:
        if when <= middle:
            state = s
    note = "%d changes in %d: %s" % (len(changes), year, ", ".join(
        "%s -> %s %+g" % (w.strftime("%m-%d %H:%M"), s.label, s.offset_seconds / 3600)
        for w, s in changes))
    return ZoneRule(state, note=note)


def _moved_right(written, real, year):
    """Whether the program's move of a written date into year gives the real
    date of that year, to the minute."""
    moved = same_weekday_in_year(days_from_date(written), year)
    return abs(moved - days_from_date(real)) <= 1 / 1440


def rule_for(zone, year, years_after=YEARS_AFTER):
    """The ZoneRule for a tz database zone in a year.

    Each of its two daylight dates is that of the year itself, or that of a
    neighbouring year with the same rule which the program's weekday rule
    moves onto the real date of this year and of more of the following years:
    a date at the edge of its week (the last Sunday of October falling on the
    25th) would otherwise slip a week in the next year."""
    states = zdump_states(zone, year + years_after + SOURCE_YEARS)
    rule = _rule_of_year(states, zone, year)
    if rule.daylight is None:
        return rule

    def same_rule(other):
        return (other.daylight is not None and other.standard == rule.standard
                and other.daylight == rule.daylight)

    targets = [(t, _rule_of_year(states, zone, t)) for t in range(year, year + years_after + 1)]
    sources = [(y, rule if y == year else _rule_of_year(states, zone, y))
               for y in sorted(range(year - SOURCE_YEARS, year + SOURCE_YEARS + 1),
                               key=lambda y: abs(y - year))]
    chosen = {}
    for which in ("start", "end"):
        best, best_score = getattr(rule, which), -1
        for _source, written in sources:
            if not same_rule(written):
                continue
            date = getattr(written, which)
            score = 0
            for t, real in targets:
                if not same_rule(real) or not _moved_right(date, getattr(real, which), t):
                    break
                score += 1
            if score > best_score:
                best, best_score = date, score
        chosen[which] = (best, best_score)
    result = ZoneRule(rule.standard, rule.daylight, chosen["start"][0], chosen["end"][0])
    result.years_right = min(chosen["start"][1], chosen["end"][1])
    return result

def days_from_date(d):
    """The program's day number of a datetime (1.0 = 1945-01-01 00:00; every
    fourth year a leap year)."""
    month_start = [0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334]
    a = math.trunc(365.25 * (d.year - 1945))
    t = (d.hour + (d.minute + d.second / 60) / 60) / 24
    leap = 1 if d.year % 4 == 0 and d.month > 2 else 0
    return a + month_start[d.month - 1] + d.day + t + leap


def same_weekday_in_year(x, year):
    """The program's move of a daylight date into another year, keeping its
    weekday, within three days of the same offset from the year's start."""
    def weekday(day):
        return round(day - 7 * math.floor(day / 7))
    d = math.floor(x)
    w0 = weekday(d)
    y0 = math.trunc((365 + d) / 365.25) + 1944
    f = math.trunc(365.25 * (year - 1945)) + (x - math.trunc(365.25 * (y0 - 1945)))
    g = math.floor(f)
    shift = (weekday(g) - w0 + 14) % 7
    return f - shift if shift <= 3 else f - shift + 7
