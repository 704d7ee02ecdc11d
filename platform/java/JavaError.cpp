/*
 * Builds the what() text of a failed Java call and keeps the Java class name and message beside
 * it.
 */
#include "platform/java/JavaError.h"

#include <utility>

namespace ts::java {

namespace {

std::string describe(const std::string& context, const std::string& javaClass,
                     const std::string& javaMessage) {
    std::string text = context + ": " + javaClass;
    // Without a message the text ends at the class name, with no dangling colon.
    if (!javaMessage.empty()) text += ": " + javaMessage;
    return text;
}

}  // namespace

JavaError::JavaError(const std::string& message) : std::runtime_error(message) {}

// The base class is initialised first, so describe() reads both strings before they are moved
// from.
JavaError::JavaError(const std::string& context, std::string javaClass, std::string javaMessage)
    : std::runtime_error(describe(context, javaClass, javaMessage)),
      javaClass_(std::move(javaClass)),
      javaMessage_(std::move(javaMessage)) {}

}  // namespace ts::java
