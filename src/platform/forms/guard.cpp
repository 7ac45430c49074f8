// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/guard.h"

#include <cstdio>
#include <exception>
#include <new>

#include "forms/application.h"
#include "forms/component_error.h"

namespace forms {

void runGuarded(const std::function<void()>& handler) {
    try {
        handler();
    } catch (...) {
        showCurrentError();
    }
}

void showCurrentError(OtherErrors others) noexcept {
    try {
        try {
            throw;
        } catch (const ComponentError& e) {
            Application::showError(e.message());
        } catch (const std::bad_alloc&) {
            Application::showError(kOutOfMemory);
        } catch (const std::exception& e) {
            Application::showError(others == OtherErrors::ShowText ? e.what() : std::string());
        } catch (...) {
            Application::showError({});
        }
    } catch (...) {
        // The error box itself could not be shown (memory is short): say so
        // where a person may still read it, and let the program go on.
        std::fputs("huabu: Out of memory\n", stderr);
    }
}

}  // namespace forms
