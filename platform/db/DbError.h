// DbError: the error domain and codes of the object database. Every failure of the database
// (opening, migration, writes, queries) is reported as a platform::Error in this domain, so callers
// can tell a wrong key or a damaged file (the file itself is unusable) from transient trouble
// (busy, full disk, I/O) and decide what to do; the database never deletes a file on its own.
#pragma once

#include <stdexcept>
#include <string>

#include "platform/foundation/Error.h"

namespace platform::db {

inline constexpr const char* ErrorDomain = "platform.db";

enum class ErrorCode : int64_t {
  failed = 1,              // any other engine error
  wrongKeyOrNotADatabase,  // the file is encrypted with another key, or is no database at all
  corrupt,                 // the file is damaged
  fileAccess,              // the file or its folder cannot be opened or created
  busy,                    // the file is locked by someone else
  diskFull,                // no space left
  io,                      // a read or write of the file failed
  schemaMismatch,          // the stored schema differs and the schema version was not raised
  schemaVersionTooNew,     // the file was written with a higher schema version
  primaryKeyExists,        // a plain add met a stored record with the same primary key
  invalidated,      // the handle or record is no longer usable (files deleted, record deleted)
  migrationFailed,  // the migration routine or the copy of old records failed
};

// An Error of this domain with a readable description.
Error makeError(ErrorCode code, const std::string& description);
// The code of a database error; ErrorCode::failed for errors of other domains.
ErrorCode errorCode(const Error& error);
// True for the codes that say the file itself cannot be used (wrong key, not a database, damaged).
bool isUnusableFile(const Error& error);
// True for the codes that may pass (busy, full disk, I/O).
bool isTransient(const Error& error);

// Thrown by operations inside a write transaction when the engine fails; Database::write catches
// it, rolls the transaction back and returns the error.
class DbException : public std::runtime_error {
 public:
  explicit DbException(Error error)
      : std::runtime_error(error.description()), error_(std::move(error)) {}
  const Error& error() const { return error_; }

 private:
  Error error_;
};

}  // namespace platform::db
