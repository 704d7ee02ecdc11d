// Sharing a text through the platform's share sheet: an ACTION_SEND intent started from the host
// activity (com.twinsight.engine.GameShare).
#pragma once

#include <string>

namespace ts::java {

// Throws JavaError when the bridge is not attached, there is no activity, or Java refuses.
void shareText(const std::string& subject, const std::string& text);

}  // namespace ts::java
