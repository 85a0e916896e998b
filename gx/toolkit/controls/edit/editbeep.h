// The refusal beep of formatted fields, a seam for tests (null: the
// system beep).
#pragma once

using EditBeepFn = void (*)();
extern EditBeepFn EditBeepHook;
