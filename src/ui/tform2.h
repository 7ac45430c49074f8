// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "forms/form.h"

// The second window: created at start-up, never shown, adds nothing.
class TForm2 : public forms::Form {
public:
    TForm2();
};

extern TForm2* Form2;
