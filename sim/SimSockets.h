#pragma once
// The loopback connections of this process, found by their addresses among its open descriptors: the
// HTTP layer does not hand out its sockets, and the simulator still has to shut one down or tell one
// connection from another.
#include <functional>

// Calls `action` with the descriptor and both port numbers of each open IPv4 connection until it answers
// true.
void forEachConnection(const std::function<bool(int fd, int localPort, int remotePort)>& action);
