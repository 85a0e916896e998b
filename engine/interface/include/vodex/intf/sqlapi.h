// Export decoration of the SQL object API and the description queries of
// vodexintf.dll, and the types they share with the back-ends.
#pragma once

#if defined(VODEXINTF_BUILD)
#define VODEXSQL_API __declspec(dllexport)
#else
#define VODEXSQL_API __declspec(dllimport)
#endif

#ifndef GXTIME_DEFINED
#define GXTIME_DEFINED
// A time of day or a duration, passed by value. In a SQL database it is the
// 9-character text "%05d%02d%02d" of hours, minutes and seconds.
struct GXTIME {
    short nSecond;
    short nMinute;
    short nHour;
};
#endif
