// SPDX-License-Identifier: GPL-2.0-or-later
// The whole platform layer.
#pragma once

#include "pm/clipbrd.h"
#include "pm/clock.h"
#include "pm/dde.h"
#include "pm/dos.h"
#include "pm/gpi.h"
#include "pm/help.h"
#include "pm/msgbox.h"
#include "pm/os2def.h"
#include "pm/prf.h"
#include "pm/resource.h"
#include "pm/win.h"
