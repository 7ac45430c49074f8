#pragma once

#include <functional>

namespace forms {

// Runs an event handler. A component error (or any other exception) raised
// inside ends the handler there; its message goes to the application's
// error box and control returns to the caller, so no exception ever unwinds
// through Qt's own code.
void runGuarded(const std::function<void()>& handler);

}  // namespace forms
