/*
 * Passes a controller's tasks, delayed calls and clock holds to its object's world, so it must be
 * attached to an object first.
 */
#include "platform/core/Controller.h"

#include "platform/core/World.h"

namespace ts {

void Controller::startTask(Task task, std::string_view name) {
    object().world().startTask(*this, std::move(task), name);
}

void Controller::invoke(std::string_view method, double delay) {
    object().world().invoke(*this, method, delay);
}

void Controller::holdClock(bool held) {
    object().world().holdClock(*this, held);
}

}  // namespace ts
