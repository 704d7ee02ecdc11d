/*
 * Passes subject and text as Java strings to a static method of GameShare; a failed lookup or
 * string conversion throws JavaError before the call.
 */
#include "platform/java/JavaShare.h"

#include "platform/java/JniCalls.h"
#include "platform/java/LocalFrame.h"

namespace ts::java {

void shareText(const std::string& subject, const std::string& text) {
    LocalFrame frame;
    LocalRef<jclass> cls = findClass("com.twinsight.engine.GameShare");
    callStaticVoidMethod(cls, "shareText", "(Ljava/lang/String;Ljava/lang/String;)V",
                         newString(subject), newString(text));
}

}  // namespace ts::java
