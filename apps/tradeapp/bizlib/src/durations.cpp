#include "tradebiz/durations.h"

#include <cmath>
#include <cstring>

#include "cial/p_parametrecial.h"
#include "gxtk/text/numformat.h"
#include "gxtk/text/realnum.h"
#include "gxtk/window/dlgctrl.h"
#include "tradebiz/amounts.h"
#include "tradestate/cialcache.h"

double TimeToSeconds(const TIMEOFDAY* time) noexcept
{
    return time->hours * 3600.0 + time->minutes * 60.0 + time->seconds;
}

double TimeToHours(const TIMEOFDAY* time) noexcept
{
    return TimeToSeconds(time) / 3600;
}

double TimeToMinutes(const TIMEOFDAY* time) noexcept
{
    return TimeToSeconds(time) / 60;
}

void SecondsToTime(TIMEOFDAY* time, double seconds) noexcept
{
    const double hours = std::floor(seconds / 3600);
    const double rest = seconds - hours * 3600;
    const double minutes = std::floor(rest / 60);
    time->hours = static_cast<short>(hours);
    time->minutes = static_cast<short>(minutes);
    time->seconds = static_cast<short>(rest - minutes * 60);
}

void HoursToTime(TIMEOFDAY* time, double hours) noexcept
{
    SecondsToTime(time, hours * 3600);
}

void MinutesToTime(TIMEOFDAY* time, double minutes) noexcept
{
    SecondsToTime(time, minutes * 60);
}

short DurationUnit() noexcept
{
    short unit;
    std::memcpy(&unit, ParametreCialTable + CIAL::CPPARAMETRECIAL::Off::P_UniteTemps, sizeof unit);
    return unit;
}

void SetCtrlDuration(HWND window, short id, const TIMEOFDAY* time) noexcept
{
    switch (DurationUnit()) {
    case 0:
        NumMakePicture(window, id, TimeToHours(time), 4);
        return;
    case 1:
        NumMakePicture(window, id, TimeToMinutes(time), 4);
        return;
    default: {
        TIMEREC t = {time->seconds, time->minutes, time->hours};
        DlgSetTime(window, id, &t);
    }
    }
}

void GetCtrlDuration(HWND window, short id, TIMEOFDAY* time) noexcept
{
    switch (DurationUnit()) {
    case 0:
        HoursToTime(time, DlgGetReal(window, id, 4));
        return;
    case 1:
        MinutesToTime(time, DlgGetReal(window, id, 4));
        return;
    default: {
        TIMEREC t = {};
        DlgGetTime(window, id, &t);
        time->seconds = t.seconds;
        time->minutes = t.minutes;
        time->hours = static_cast<short>(t.hours);
    }
    }
}

char* FormatDuration(const TIMEOFDAY* time, char* out) noexcept
{
    switch (DurationUnit()) {
    case 0:
        return FormatDouble(RealRound(TimeToHours(time), 4), out);
    case 1:
        return FormatDouble(RealRound(TimeToMinutes(time), 4), out);
    default:
        *out = 0;
        if (TimeToSeconds(time) == 0) return out;
        return NumFormat(nullptr, time, kValueTime, out);
    }
}
