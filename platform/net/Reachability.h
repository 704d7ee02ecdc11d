// The platform's "could the internet be reached at all" flag: a cheap, instant check made before
// a request is worth sending. It reads the network interfaces, never the network itself.
#pragma once

struct ifaddrs;

namespace ts {

class Reachability {
  public:
    // True when some interface other than loopback is up and running and carries an IPv4 or
    // IPv6 address that is not link-local (a link-local address alone reaches no router), and
    // "not reachable" is not forced.
    static bool internetReachable();

    // A setting (command line, tests) that makes internetReachable() answer false. Process-wide;
    // tests reset it with setForceUnreachable(false).
    static void setForceUnreachable(bool force);
    static bool forceUnreachable();

    // The rule internetReachable() applies to getifaddrs()'s list, exposed for tests.
    static bool anyUsableInterface(const ifaddrs* interfaces);
};

}  // namespace ts
