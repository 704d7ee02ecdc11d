/*
 * Decides from the local interface list alone whether a request is worth trying; no packet is
 * sent. The forced flag is checked first and is atomic, so it can be set from another thread.
 */
#include "platform/net/Reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <atomic>
#include <cstdint>

namespace ts {

namespace {

std::atomic<bool> forced{false};

bool isLinkLocal(const sockaddr* address) {
    if (address->sa_family == AF_INET) {
        const auto* v4 = reinterpret_cast<const sockaddr_in*>(address);
        const std::uint32_t host = ntohl(v4->sin_addr.s_addr);
        return (host & 0xFFFF0000u) == 0xA9FE0000u;  // 169.254.0.0/16
    }
    // Whatever is not IPv4 is read as IPv6, so callers must filter out other families first.
    const auto* v6 = reinterpret_cast<const sockaddr_in6*>(address);
    return IN6_IS_ADDR_LINKLOCAL(&v6->sin6_addr);
}

}  // namespace

bool Reachability::internetReachable() {
    if (forced.load()) return false;
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0) return false;
    const bool reachable = anyUsableInterface(interfaces);
    freeifaddrs(interfaces);
    return reachable;
}

void Reachability::setForceUnreachable(bool force) {
    forced.store(force);
}

bool Reachability::forceUnreachable() {
    return forced.load();
}

bool Reachability::anyUsableInterface(const ifaddrs* interfaces) {
    for (const ifaddrs* entry = interfaces; entry != nullptr; entry = entry->ifa_next) {
        const unsigned flags = entry->ifa_flags;
        if ((flags & IFF_LOOPBACK) || !(flags & IFF_UP) || !(flags & IFF_RUNNING)) continue;
        const sockaddr* address = entry->ifa_addr;
        // getifaddrs() may list an interface without an address.
        if (address == nullptr) continue;
        if (address->sa_family != AF_INET && address->sa_family != AF_INET6) continue;
        if (isLinkLocal(address)) continue;
        return true;
    }
    return false;
}

}  // namespace ts
