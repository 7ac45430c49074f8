// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

namespace forms {

// Runs an event handler. A component error (or any other exception) raised
// inside ends the handler there; its message goes to the application's
// error box and control returns to the caller, so no exception ever unwinds
// through Qt's own code.
void runGuarded(const std::function<void()>& handler);

// What the error box says of an exception that is not a component error and
// not an allocation failure: its own text in a handler; nothing at start-up,
// where such an error stands for a component error without a message.
enum class OtherErrors { ShowText, ShowEmpty };

// Shows the exception being handled in the error box; an allocation failure
// reads "Out of memory". Call only inside a catch block. Never throws.
void showCurrentError(OtherErrors others = OtherErrors::ShowText) noexcept;

inline constexpr const char* kOutOfMemory = "Out of memory";

}  // namespace forms
