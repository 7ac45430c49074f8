#pragma once

#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <variant>

#include "forms/component_error.h"
#include "forms/events.h"

namespace forms {

// The event handlers a form publishes by name. A form description binds each
// event of its controls to a handler by that name, as a form loader would;
// a name that is missing, or whose handler takes other arguments than the
// event passes, is an error of the description.
template <class Form>
class HandlerTable {
public:
    using Notify = void (Form::*)(Sender);
    using Mouse = void (Form::*)(Sender, MouseButton, ShiftState, int, int);
    using MouseMove = void (Form::*)(Sender, ShiftState, int, int);
    using CloseQuery = void (Form::*)(Sender, bool&);
    using Entry = std::variant<Notify, Mouse, MouseMove, CloseQuery>;

    HandlerTable(std::initializer_list<std::pair<const std::string, Entry>> entries) : entries_(entries) {}

    template <class... Args>
    void bind(Event<Args...>& event, Form* form, const std::string& name) const {
        const auto found = entries_.find(name);
        if (found == entries_.end())
            throw ComponentError("Handler " + name + " not found");
        const auto* method = std::get_if<void (Form::*)(Args...)>(&found->second);
        if (!method)
            throw ComponentError("Handler " + name + " has the wrong parameters for its event");
        event.bind([form, m = *method](Args... args) { (form->*m)(std::forward<Args>(args)...); });
    }

private:
    std::map<std::string, Entry> entries_;
};

}  // namespace forms
