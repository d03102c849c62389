#pragma once
// The whole window toolkit, for window classes.
#include "ui/canvas.h"
#include "ui/control.h"
#include "ui/controls.h"
#include "ui/dialogs.h"
#include "ui/form.h"
#include "ui/grid.h"
#include "ui/list_controls.h"
#include "ui/main_frame.h"
#include "ui/menu.h"
#include "ui/picture.h"
#include "ui/timer.h"
#include "ui/types.h"
