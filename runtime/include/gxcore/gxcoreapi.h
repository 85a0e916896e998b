// Export decoration of the run-time library.
#pragma once

#if defined(GXCORERT_BUILD)
#define GXCORE_API __declspec(dllexport)
#else
#define GXCORE_API __declspec(dllimport)
#endif
