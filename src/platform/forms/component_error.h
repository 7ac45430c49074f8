// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <stdexcept>
#include <string>

namespace forms {

// The one error class of the component layer. Its message is what the
// application's error box shows (UTF-8).
class ComponentError : public std::runtime_error {
public:
    explicit ComponentError(const std::string& message) : std::runtime_error(message) {}
    std::string message() const { return what(); }
};

}  // namespace forms
