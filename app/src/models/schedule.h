#pragma once

// The planning computations over tasks and time, in one include: estimates as text, task
// windows and deadlines, the week plan and the timetable of the coming hours.
#include "models/durations.h"
#include "models/now_slices.h"
#include "models/task_window.h"
#include "models/week_plan.h"
