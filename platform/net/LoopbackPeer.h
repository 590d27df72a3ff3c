// LoopbackPeer: what a simulated server in the same process (sim/) tells the HTTP client about a
// request whose answer it holds on purpose, waiting for a release or for time to pass on
// platform::Clock. While the peer holds it, the request does not count as running work, so a
// virtual clock can move on (and the request's time-out can come); from the release on it counts
// again, before the answer is written, so the clock cannot move while the answer travels.
// A request is named by the local port of the client's connection (the peer's remote port).
// Calls about a port that no request of this process uses right now do nothing.
#pragma once

namespace platform::net::loopbackpeer {

void holdAnswer(int clientPort);
void releaseAnswer(int clientPort);

}  // namespace platform::net::loopbackpeer
