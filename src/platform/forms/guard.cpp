#include "forms/guard.h"

#include <exception>

#include "forms/application.h"
#include "forms/component_error.h"

namespace forms {

void runGuarded(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const ComponentError& e) {
        Application::showError(e.message());
    } catch (const std::exception& e) {
        Application::showError(e.what());
    } catch (...) {
        Application::showError({});
    }
}

}  // namespace forms
