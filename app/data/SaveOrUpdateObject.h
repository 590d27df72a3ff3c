// saveOrUpdateObject: stores one object in the default database on the calling thread (any
// thread): a new object is added; a stored one with the same primary key gets only its changed
// fields written. Observers are notified as for any write. When the database cannot be opened or
// the write fails, the error is recorded as non-fatal and the database is left as it was.
#pragma once

#include "platform/db/Object.h"

namespace vantaline {

// True when the object was stored.
bool saveOrUpdateObject(platform::db::Object object);

}  // namespace vantaline
