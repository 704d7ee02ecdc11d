/*
 * Routes Java messages with a '#' name to the queue of whoever opened that name. Each mailbox owns
 * its box, and the registry holds only weak pointers, so a registered name does not keep a queue
 * alive. registryMutex guards the map of names, and each box has its own mutex for its messages.
 */
#include "platform/java/JavaMailbox.h"

#include <atomic>
#include <map>
#include <mutex>
#include <utility>

#include "platform/log/Log.h"

namespace ts::java {

struct JavaMailbox::Box {
    std::mutex mutex;
    std::vector<JavaMessage> messages;
};

namespace {

std::mutex registryMutex;
std::map<std::string, std::weak_ptr<JavaMailbox::Box>, std::less<>>& registry() {
    static std::map<std::string, std::weak_ptr<JavaMailbox::Box>, std::less<>> boxes;
    return boxes;
}
std::atomic<unsigned> nextNumber{1};

}  // namespace

// The counter is shared by all prefixes: "http" opened first gives "#http-1", and "ads" after it
// "#ads-2".
JavaMailbox::JavaMailbox(const std::string& prefix)
    : name_("#" + prefix + "-" + std::to_string(nextNumber++)), box_(std::make_shared<Box>()) {
    std::lock_guard lock(registryMutex);
    registry()[name_] = box_;
}

JavaMailbox::JavaMailbox(Exact exact)
    : name_(std::move(exact.name)), box_(std::make_shared<Box>()) {
    std::lock_guard lock(registryMutex);
    registry()[name_] = box_;
}

JavaMailbox::~JavaMailbox() {
    std::lock_guard lock(registryMutex);
    // A mailbox opened later under the same name keeps it.
    if (auto it = registry().find(name_); it != registry().end() && it->second.lock() == box_)
        registry().erase(it);
}

std::vector<JavaMessage> JavaMailbox::take() {
    std::lock_guard lock(box_->mutex);
    return std::exchange(box_->messages, {});
}

bool JavaMailbox::route(JavaMessage& message) {
    if (!message.object.starts_with('#')) return false;
    std::shared_ptr<Box> box;
    {
        // Held only for the lookup. The shared pointer keeps the box alive for the push below even
        // if its mailbox closes in between.
        std::lock_guard lock(registryMutex);
        if (auto it = registry().find(message.object); it != registry().end())
            box = it->second.lock();
    }
    if (!box) {
        log::info("java: dropped " + message.method + " for closed mailbox " + message.object);
        // A dropped message still counts as handled, or postMessage() would queue it for the
        // scene.
        return true;
    }
    std::lock_guard lock(box->mutex);
    box->messages.push_back(std::move(message));
    return true;
}

}  // namespace ts::java
