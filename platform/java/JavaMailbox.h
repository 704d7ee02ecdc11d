// A queue of its own for the Java messages addressed to one name, for engine services (the HTTP
// client) that take their messages themselves on the main thread instead of the scene delivery.
// Names start with '#' (no scene object is called so); a message for a '#' name that has no
// mailbox (its owner went away) is dropped.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/java/GameMessages.h"

namespace ts::java {

class JavaMailbox {
  public:
    // Opens a mailbox under a fresh name "#<prefix>-<n>".
    explicit JavaMailbox(const std::string& prefix);
    // Opens one under a name of its own ("#phone"), for Java code that sends to it by name. A
    // later mailbox of the same name takes the messages from then on.
    struct Exact {
        std::string name;
    };
    explicit JavaMailbox(Exact exact);
    // Closes it; messages still arriving for it are dropped.
    ~JavaMailbox();
    JavaMailbox(const JavaMailbox&) = delete;
    JavaMailbox& operator=(const JavaMailbox&) = delete;

    const std::string& name() const { return name_; }
    // Every message that arrived since the last call, oldest first; thread-safe.
    std::vector<JavaMessage> take();

    // For GameMessages: keeps a message for a mailbox; false when it is for the scene.
    static bool route(JavaMessage& message);

    struct Box;  // the queue, shared with the registry of names

  private:
    std::string name_;
    std::shared_ptr<Box> box_;
};

}  // namespace ts::java
