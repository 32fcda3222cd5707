/*
 * Loads the settings store from an SQLite file into a map and writes queued changes back in one
 * transaction. Open deals first with a link that leads out of the folder, then lets TryOpen check
 * the file and read its rows. TryOpen's outcome decides what follows: a damaged file is moved
 * aside and a fresh one made, while an unavailable one stays where it is and Open fails. Write
 * needs the connection that a successful Open leaves in db_, and uses path_ for its error text.
 */
#include "runtime/storage/store_file.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <system_error>

#include "runtime/core/log.h"
#include "runtime/storage/set_aside.h"

namespace rt {
namespace {

// Marks a file as this game's settings store ('SLNG').
constexpr int kApplicationId = 0x534C4E47;
constexpr int kSchemaVersion = 1;
constexpr int kKindInt = 0;
constexpr int kKindFloat = 1;
// SQLite's own side files, which belong to the main file and must move with it.
constexpr const char* kSideFiles[] = {"-journal", "-wal", "-shm"};

// Owns one prepared statement and remembers its last result code. Copying is disabled because two
// owners would finalize the same pointer twice.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool ok() const { return rc_ == SQLITE_OK || rc_ == SQLITE_ROW || rc_ == SQLITE_DONE; }
  int rc() const { return rc_; }
  sqlite3_stmt* get() const { return stmt_; }
  // SQLITE_ROW, SQLITE_DONE or an error code.
  int Step() {
    // A failed prepare leaves stmt_ null, so the prepare error comes out here and callers can get
    // by with checking Step alone.
    if (!stmt_) return rc_;
    rc_ = sqlite3_step(stmt_);
    return rc_;
  }
  // For statements that return no rows: a row counts as failure here, just as an error does.
  bool Run() { return Step() == SQLITE_DONE; }

 private:
  sqlite3_stmt* stmt_ = nullptr;
  int rc_ = SQLITE_OK;
};

std::string ErrorText(sqlite3* db) {
  std::string text = db ? sqlite3_errmsg(db) : "out of memory";
  // Adds the operating system's reason when there is one, since SQLite's own message may not tell
  // a full disk from a missing right.
  if (const int code = db ? sqlite3_system_errno(db) : 0; code != 0) text += std::string(" (") + std::strerror(code) + ")";
  return text;
}

// SQLite says "unable to open database file" for a folder it may not write in; say so plainly.
std::string ErrorText(sqlite3* db, const std::filesystem::path& file) {
  const std::filesystem::path folder = file.parent_path();
  // SQLite creates its journal beside the store, so a writable file in a read-only folder still
  // cannot be saved. AT_EACCESS tests the effective user, the one that file access really uses.
  if (::faccessat(AT_FDCWD, folder.c_str(), W_OK, AT_EACCESS) != 0)
    return "the folder cannot be written to (" + std::string(std::strerror(errno)) + ")";
  return ErrorText(db);
}

bool Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// These say the bytes are bad (SQLITE_ERROR too: "unsupported file format", a missing table); locks,
// permissions, a full disk or I/O errors are the machine's trouble, and the file is left where it is.
bool IsDamage(int rc) {
  // Extended codes keep the primary code in their low byte: SQLITE_CORRUPT_INDEX is 779, and 779 &
  // 0xff gives 11, SQLITE_CORRUPT.
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT ||
         primary == SQLITE_ERROR || primary == SQLITE_SCHEMA || primary == SQLITE_TOOBIG ||
         primary == SQLITE_RANGE || primary == SQLITE_MISMATCH;
}

std::optional<int> PragmaInt(sqlite3* db, const char* sql) {
  Statement st(db, sql);
  if (st.Step() != SQLITE_ROW) return std::nullopt;
  return sqlite3_column_int(st.get(), 0);
}

// Appends to the full name, as SQLite does: "store.sqlite" becomes "store.sqlite-journal", with
// the extension kept.
std::filesystem::path WithSuffix(const std::filesystem::path& file, const std::string& suffix) {
  return std::filesystem::path(file.string() + suffix);
}

// Moves the file and its side files to "<file>.<tag>-<n>", the first n not yet used.
bool SetAside(const std::filesystem::path& file, std::string_view tag, std::filesystem::path& aside,
              std::string& error) {
  // The main file goes first: if it cannot be moved, nothing has changed and the side files still
  // match it.
  const std::optional<std::filesystem::path> moved = MoveAside(file, tag, error);
  if (!moved) return false;
  aside = *moved;
  // A stale journal left beside a fresh store would be played back into it.
  std::error_code ec;
  for (const char* side : kSideFiles) {
    const std::filesystem::path from = WithSuffix(file, side);
    if (!std::filesystem::exists(std::filesystem::symlink_status(from, ec))) continue;
    std::filesystem::rename(from, WithSuffix(aside, side), ec);
    // A side file that cannot be renamed is removed, because under its old name it would belong to
    // the fresh store.
    if (ec) std::filesystem::remove(from, ec);
  }
  return true;
}

// Has to be asked before TryOpen, which writes a table into an empty file. A missing file gives
// false.
bool IsEmptyFile(const std::filesystem::path& file) {
  std::error_code ec;
  return std::filesystem::is_regular_file(file, ec) && std::filesystem::file_size(file, ec) == 0 && !ec;
}

// SQLITE_OK, SQLITE_CORRUPT for a row this store never writes, or SQLite's read error.
int LoadRows(sqlite3* db, StoreValues& values, std::string& reason) {
  // If the table is missing, the prepare fails and the first Step returns that error, so the loop
  // is skipped and the code below reports it.
  Statement st(db, "SELECT key, kind, value FROM kv");
  int rc;
  while ((rc = st.Step()) == SQLITE_ROW) {
    sqlite3_stmt* row = st.get();
    if (sqlite3_column_type(row, 0) != SQLITE_TEXT) {
      reason = "a key that is not text";
      return SQLITE_CORRUPT;
    }
    // The length comes from SQLite and not from a terminator, so a key with a zero byte inside is
    // read whole.
    const std::string key(reinterpret_cast<const char*>(sqlite3_column_text(row, 0)),
                          static_cast<size_t>(sqlite3_column_bytes(row, 0)));
    // Types first: reading a column as a number may convert it.
    const bool kindIsInt = sqlite3_column_type(row, 1) == SQLITE_INTEGER;
    const int type = sqlite3_column_type(row, 2);
    const int kind = sqlite3_column_int(row, 1);
    if (kindIsInt && kind == kKindInt && type == SQLITE_INTEGER) {
      // Read as 64 bits so that the range test sees the real number: 2147483648 is refused here,
      // where a 32-bit read would turn it into -2147483648.
      const sqlite3_int64 v = sqlite3_column_int64(row, 2);
      if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) {
        reason = "key '" + key + "' holds an integer out of range";
        return SQLITE_CORRUPT;
      }
      values[key] = static_cast<std::int32_t>(v);
    } else if (kindIsInt && kind == kKindFloat && (type == SQLITE_FLOAT || type == SQLITE_NULL)) {
      // SQLite keeps NaN as NULL.
      const double v = type == SQLITE_NULL ? std::numeric_limits<double>::quiet_NaN() : sqlite3_column_double(row, 2);
      // Infinity passes, since a float can hold it. A finite 1e39 does not: it is beyond the float
      // maximum of about 3.4e38, and casting it would be undefined.
      if (std::isfinite(v) && std::fabs(v) > std::numeric_limits<float>::max()) {
        reason = "key '" + key + "' holds a number too large for a float";
        return SQLITE_CORRUPT;
      }
      values[key] = static_cast<float>(v);
    } else {
      reason = "key '" + key + "' holds a value of an unknown kind";
      return SQLITE_CORRUPT;
    }
  }
  if (rc != SQLITE_DONE) {
    reason = ErrorText(db);
    return rc;
  }
  return SQLITE_OK;
}

}  // namespace

StoreFile::~StoreFile() { Close(); }

bool StoreFile::IsReadOnly() const { return db_ && sqlite3_db_readonly(db_, "main") == 1; }

// The _v2 close matters: TryOpen's failure path gets here while a Statement is still alive. SQLite
// then keeps the connection until that statement is finalized, where plain sqlite3_close would
// refuse.
void StoreFile::Close() {
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

StoreFile::Outcome StoreFile::TryOpen(const std::filesystem::path& file, StoreValues& values, std::string& reason) {
  Close();
  values.clear();
  std::error_code ec;
  // Looks at the link itself, so a link to nothing counts as existing. The next test follows it,
  // finds no regular file and reports damage.
  const auto status = std::filesystem::symlink_status(file, ec);
  const bool existed = std::filesystem::exists(status);
  if (existed && !std::filesystem::is_regular_file(std::filesystem::status(file, ec))) {
    reason = std::filesystem::is_directory(status) ? "a folder is in its place" : "it is not a regular file";
    return Outcome::Damaged;
  }
  if (existed) {
    // SQLite would quietly open an unreadable file and fail later; look first.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    // Counted as damage, so Open renames the file. That takes rights on the folder, not on the
    // file.
    if (fd < 0) {
      reason = std::string("it cannot be read (") + std::strerror(errno) + ")";
      return Outcome::Damaged;
    }
    ::close(fd);
  }

  sqlite3* db = nullptr;
  const int openRc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  // Stored before the result is checked: SQLite usually hands back a handle even when opening
  // fails, and failure() needs it for the message and must close it.
  db_ = db;
  // A file we may write that SQLite will only read has a header it cannot write to: every save would fail.
  auto headerReadOnly = [&] {
    return existed && ::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) == 0;
  };
  auto failure = [&](int rc) {
    if (rc == SQLITE_READONLY && headerReadOnly()) {  // not a folder or lock that stops writing
      reason = "its header allows reading only";
      Close();
      return Outcome::Damaged;
    }
    // A file that did not exist before this attempt is never called damaged, so a failed creation
    // ends as Unavailable.
    const bool damaged = existed && IsDamage(rc);
    // The text has to be taken before Close, as it belongs to the connection.
    reason = damaged ? ErrorText(db_) : ErrorText(db_, file);
    Close();
    return damaged ? Outcome::Damaged : Outcome::Unavailable;
  };
  if (openRc != SQLITE_OK) return failure(openRc);
  // From here on the plain SQLITE_READONLY test in failure() no longer matches its variants, such
  // as SQLITE_READONLY_DIRECTORY (1544), which concern the folder.
  sqlite3_extended_result_codes(db_, 1);
  // Waits up to about two seconds for another connection's lock before giving up with SQLITE_BUSY.
  sqlite3_busy_timeout(db_, 2000);

  // A rollback journal with full syncs: a commit is on disk before it returns.
  {
    // Opening does not read the file's contents, so bad bytes first show up in statements like
    // this one.
    Statement mode(db_, "PRAGMA journal_mode=DELETE");
    if (mode.Step() != SQLITE_ROW) return failure(mode.rc());
  }
  if (!Exec(db_, "PRAGMA synchronous=FULL")) return failure(sqlite3_errcode(db_));

  int objects = 0;
  {
    Statement count(db_, "SELECT count(*) FROM sqlite_schema");
    if (count.Step() != SQLITE_ROW) return failure(count.rc());
    objects = sqlite3_column_int(count.get(), 0);
  }
  // A header with an unknown write version opens for reading only; every save would then fail.
  if (sqlite3_db_readonly(db_, "main") == 1 && headerReadOnly()) {
    reason = "its header allows reading only";
    Close();
    return Outcome::Damaged;
  }
  if (objects == 0) {
    // `value` has no declared type, so SQLite stores it unconverted: 3.0 stays a float and 3 an
    // integer, which LoadRows tests. It also allows NULL, needed for NaN. The transaction makes
    // table and marks appear together; if interrupted, the file still counts zero objects and is
    // set up at the next open.
    const std::string create =
        "BEGIN IMMEDIATE;"
        "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID;"
        "PRAGMA application_id=" + std::to_string(kApplicationId) + ";"
        "PRAGMA user_version=" + std::to_string(kSchemaVersion) + ";"
        "COMMIT;";
    if (sqlite3_exec(db_, create.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
      // Closing rolls the half-made store back.
      return failure(sqlite3_extended_errcode(db_));
    }
    return Outcome::Loaded;
  }

  const std::optional<int> appId = PragmaInt(db_, "PRAGMA application_id");
  const std::optional<int> version = PragmaInt(db_, "PRAGMA user_version");
  if (!appId || !version) return failure(sqlite3_extended_errcode(db_));
  // A database whose maker set no id reads as 0 and is refused here, before its tables are
  // touched.
  if (*appId != kApplicationId) {
    reason = "it is a database of another kind";
    Close();
    return Outcome::Damaged;
  }
  if (*version != kSchemaVersion) {
    reason = "its layout version " + std::to_string(*version) + " is not known";
    Close();
    return Outcome::Damaged;
  }
  {
    Statement check(db_, "PRAGMA quick_check");
    const int rc = check.Step();
    if (rc != SQLITE_ROW) return failure(rc);
    const char* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
    // The check can run without error and still report a problem as text, so both the result code
    // and the verdict are tested.
    if (!verdict || std::strcmp(verdict, "ok") != 0) {
      reason = std::string("integrity check failed: ") + (verdict ? verdict : "no answer");
      std::replace(reason.begin(), reason.end(), '\n', ' ');
      // Keeps the log line short: a 450-byte report becomes 200 bytes plus the dots.
      if (reason.size() > 200) reason = reason.substr(0, 200) + "...";
      Close();
      return Outcome::Damaged;
    }
  }
  if (const int rc = LoadRows(db_, values, reason); rc != SQLITE_OK) {
    Close();
    // Rows read before the bad one are already in the map; they are dropped, so the caller gets
    // the whole store or nothing.
    values.clear();
    return IsDamage(rc) ? Outcome::Damaged : Outcome::Unavailable;
  }
  return Outcome::Loaded;
}

bool StoreFile::Open(const std::filesystem::path& file, StoreValues& values, std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  if (ec) {
    error = "folder '" + file.parent_path().string() + "' cannot be created: " + ec.message();
    return false;
  }
  std::string reason;
  path_ = file;
  // Comes before TryOpen because SQLite would follow the link and write to its target. Once the
  // link is moved, the name is free and TryOpen creates a new store there.
  if (const std::optional<std::filesystem::path> target = LinkLeavingFolder(file)) {
    std::filesystem::path aside;
    std::string moveError;
    if (!SetAside(file, "link", aside, moveError)) {
      error = "settings store '" + file.string() + "' is a link to '" + target->string() +
              "', outside its folder, and cannot be moved aside: " + moveError;
      return false;
    }
    Log::Error("Settings store '" + file.string() + "' is a link to '" + target->string() +
               "', outside its folder, which the game does not write through; the link was kept as '" +
               aside.string() + "' and the game starts with empty settings");
  }
  // SQLite takes a file of no bytes for an empty store; there is nothing in it to keep aside.
  const bool wasEmpty = IsEmptyFile(file);
  const Outcome outcome = TryOpen(file, values, reason);
  if (outcome == Outcome::Loaded) {
    if (wasEmpty)
      Log::Warning("Settings store '" + file.string() +
                   "' is an empty file (0 bytes) with no settings in it; the game starts with empty settings");
    return true;
  }
  // TryOpen has closed the connection, so the next KeyValueStore::Save tries to open the file
  // again.
  if (outcome == Outcome::Unavailable) {
    error = "settings store '" + file.string() + "' cannot be opened: " + reason;
    return false;
  }
  std::filesystem::path aside;
  std::string moveError;
  if (!SetAside(file, "damaged", aside, moveError)) {
    error = "settings store '" + file.string() + "' is damaged (" + reason + ") and cannot be moved aside: " +
            moveError;
    return false;
  }
  Log::Error("Settings store '" + file.string() + "' is damaged (" + reason + "); it was kept as '" +
             aside.string() + "' and the game starts with empty settings");
  // The old name is free now, so this attempt creates an empty store. Its empty map is what makes
  // KeyValueStore::Save queue all values in memory again.
  if (TryOpen(file, values, reason) == Outcome::Loaded) return true;
  error = "settings store '" + file.string() + "' cannot be created: " + reason;
  return false;
}

bool StoreFile::Write(bool clearAll, const StoreChanges& changes, std::string& error) {
  if (!db_) {
    error = "the store is not open";
    return false;
  }
  // The message is read first because ROLLBACK would replace it. Autocommit is on when BEGIN
  // failed or SQLite has already rolled back by itself, and a ROLLBACK would then be an error.
  auto fail = [&] {
    error = ErrorText(db_, path_);
    if (!sqlite3_get_autocommit(db_)) Exec(db_, "ROLLBACK");
    return false;
  };
  if (!Exec(db_, "BEGIN IMMEDIATE")) return fail();
  // Runs before the changes, which were queued after the clearing: DeleteAll followed by setting
  // one key leaves just that key.
  if (clearAll && !Exec(db_, "DELETE FROM kv")) return fail();
  Statement upsert(db_,
                   "INSERT INTO kv(key, kind, value) VALUES(?1, ?2, ?3) "
                   "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value");
  Statement erase(db_, "DELETE FROM kv WHERE key = ?1");
  if (!upsert.ok() || !erase.ok()) return fail();
  for (const auto& [key, value] : changes) {
    // An empty value marks a deleted key. Deleting one the table lacks still ends in SQLITE_DONE.
    if (!value) {
      sqlite3_reset(erase.get());
      sqlite3_bind_text(erase.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
      if (!erase.Run()) return fail();
      continue;
    }
    // Each statement is compiled once and reused; without the reset, binding to one that has
    // already run is refused.
    sqlite3_reset(upsert.get());
    sqlite3_bind_text(upsert.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (const auto* i = std::get_if<std::int32_t>(&*value)) {
      sqlite3_bind_int(upsert.get(), 2, kKindInt);
      sqlite3_bind_int(upsert.get(), 3, *i);
    } else {
      sqlite3_bind_int(upsert.get(), 2, kKindFloat);
      sqlite3_bind_double(upsert.get(), 3, std::get<float>(*value));
    }
    if (!upsert.Run()) return fail();
  }
  // Until this succeeds the file keeps its old contents, and the caller keeps its queue for the
  // next save.
  if (!Exec(db_, "COMMIT")) return fail();
  return true;
}

}  // namespace rt
