#include "platform/core/Controller.h"

#include "platform/core/Engine.h"

namespace ts {

void Controller::startTask(Task task, std::string_view name) {
    object().engine().startTask(*this, std::move(task), name);
}

void Controller::invoke(std::string_view method, double delay) {
    object().engine().invoke(*this, method, delay);
}

void Controller::holdClock(bool held) {
    object().engine().holdClock(*this, held);
}

}  // namespace ts
