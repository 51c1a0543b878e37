#pragma once

namespace quorvel {

// The cloud backend's availability flag of the process: false at start, set true by the boot
// once the backend has been configured and false again when its start-up fails. Error reporting
// and the services that need the backend read it before they touch it. Any thread may read it.
bool firebaseAvailable();
void setFirebaseAvailable(bool available);

}  // namespace quorvel
