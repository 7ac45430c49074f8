// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The program's icon, the same drawing the desktop entry names, given to the
// application so that every window carries it, and the desktop entry's name,
// by which a Wayland compositor finds that icon.
void useProgramIcon();
