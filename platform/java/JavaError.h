// The C++ side of a failed Java call: a Java exception (already cleared) or a bridge failure such
// as "no Java VM". Carries the exception's class name and message.
#pragma once

#include <stdexcept>
#include <string>

namespace ts::java {

class JavaError : public std::runtime_error {
  public:
    // A failure of the bridge itself, with no Java exception behind it.
    explicit JavaError(const std::string& message);
    // A Java exception thrown during `context` (for example "FindClass(com/velmora/ad/X)").
    // what() reads "<context>: <javaClass>: <javaMessage>".
    JavaError(const std::string& context, std::string javaClass, std::string javaMessage);

    // "java.lang.RuntimeException"; empty when no Java exception was involved.
    const std::string& javaClass() const { return javaClass_; }
    // The exception's getMessage(); empty when it had none.
    const std::string& javaMessage() const { return javaMessage_; }

  private:
    std::string javaClass_;
    std::string javaMessage_;
};

}  // namespace ts::java
