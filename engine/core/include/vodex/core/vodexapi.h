// Export decoration of the engine core (vodexlocal.dll).
#pragma once

#if defined(VODEXCORE_BUILD)
#define VODEXCORE_API __declspec(dllexport)
#else
#define VODEXCORE_API __declspec(dllimport)
#endif
