/*
 * Reads whole files within a byte limit and replaces them whole, with JSON parsing and dumping
 * layered on top. ReadJson is ReadText followed by Parse, and WriteJson dumps to text before
 * WriteText touches the disk. WriteText must keep its order: write a temporary, sync it, close it,
 * rename it over the target, sync the folder, then tell DurableStorage. Read and write failures
 * pass through Fail, which fills the caller's error text or logs it.
 */
#include "runtime/storage/json_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <system_error>

#include "runtime/core/log.h"
#include "runtime/storage/durable_storage.h"
#include "runtime/storage/write_all.h"

namespace rt {
namespace {

bool Fail(std::string* error, std::string text) {
  if (error)
    *error = std::move(text);
  else
    Log::Error(text);
  return false;
}

// Appended piece by piece: GCC 12 warns falsely about "'" + text once it is inlined.
std::string Quoted(const std::filesystem::path& file) {
  std::string out(1, '\'');
  out += file.string();
  out += '\'';
  return out;
}

std::string ErrnoText(int code) { return std::strerror(code); }

// Makes the rename itself durable.
bool SyncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

// A write killed before its rename leaves its temporary file behind; the next write of the same file clears them,
// so a game killed again and again does not fill its folder.
void RemoveStaleTemporaries(const std::filesystem::path& folder, const std::string& prefix) {
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // The six extra characters are those mkstemp fills in: for save.json the prefix
    // .save.json.tmp- has 15, so only names of 21 match.
    if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0) {
      // Kept apart from ec, so one file that cannot be removed does not end the loop.
      std::error_code ignored;
      std::filesystem::remove(it->path(), ignored);
    }
  }
}

}  // namespace

bool JsonFile::Exists(const std::filesystem::path& file) {
  // An error while looking, such as a folder that may not be searched, counts as absent.
  std::error_code ec;
  return std::filesystem::exists(file, ec);
}

std::optional<std::string> JsonFile::ReadText(const std::filesystem::path& file, std::string* error,
                                              std::size_t maxBytes) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    Fail(error, "Cannot read " + Quoted(file) + ": " + ErrnoText(errno));
    return std::nullopt;
  }
  // Closes fd itself, so the caller must return at once.
  auto tooLarge = [&] {
    ::close(fd);
    Fail(error, "Cannot read " + Quoted(file) + ": it is larger than " + std::to_string(maxBytes) + " bytes");
    return std::nullopt;
  };
  // The size said up front spares reading a huge file; the count while reading catches one that grows,
  // or a device that never ends.
  struct stat info {};
  // Pipes and devices give no useful size, so they rely on the count in the loop.
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && static_cast<std::uintmax_t>(info.st_size) > maxBytes)
    return tooLarge();
  std::string text;
  char buffer[16384];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      // Saved first, since close may change errno.
      const int code = errno;
      ::close(fd);
      Fail(error, "Cannot read " + Quoted(file) + ": " + ErrnoText(code));
      return std::nullopt;
    }
    // Checked before appending, so text never passes maxBytes; with a limit of 10, ten bytes are
    // accepted and an eleventh is refused.
    if (text.size() + static_cast<size_t>(got) > maxBytes) return tooLarge();
    text.append(buffer, static_cast<size_t>(got));
  }
  ::close(fd);
  return text;
}

bool JsonFile::WriteText(const std::filesystem::path& file, std::string_view text, std::string* error) {
  // A bare name such as save.json has no parent path; made absolute, it yields the working
  // directory as the folder to hold the temporary and to sync.
  const std::filesystem::path target = std::filesystem::absolute(file);
  const std::filesystem::path folder = target.parent_path();
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) return Fail(error, "Cannot write " + Quoted(file) + ": folder cannot be created: " + ec.message());

  std::string prefix(1, '.');  // appended piece by piece, as in Quoted
  prefix += target.filename().string();
  prefix += ".tmp-";
  RemoveStaleTemporaries(folder, prefix);
  std::string temp = (folder / (prefix + "XXXXXX")).string();
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return Fail(error, "Cannot write " + Quoted(file) + ": " + ErrnoText(errno));
  auto abandon = [&](int code) {
    ::close(fd);
    ::unlink(temp.c_str());
    return Fail(error, "Cannot write " + Quoted(file) + ": " + ErrnoText(code));
  };
  // mkstemp makes owner-only files; save files are ordinary user files.
  if (::fchmod(fd, 0644) != 0) return abandon(errno);
  if (!WriteAll(fd, text)) return abandon(errno);
  // Must come before the rename, or a crash could leave the new name on content that never reached
  // the disk.
  if (::fsync(fd) != 0) return abandon(errno);
  // From here on abandon is not used, as it would close fd a second time.
  if (::close(fd) != 0) {
    const int code = errno;
    ::unlink(temp.c_str());
    return Fail(error, "Cannot write " + Quoted(file) + ": " + ErrnoText(code));
  }
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    const int code = errno;
    ::unlink(temp.c_str());
    return Fail(error, "Cannot write " + Quoted(file) + ": " + ErrnoText(code));
  }
  // The new content is already in place here, so false does not mean that the old file was kept.
  if (!SyncFolder(folder))
    return Fail(error, "Wrote " + Quoted(file) + " but its folder could not be synced: " + ErrnoText(errno));
  DurableStorage::Saved();
  return true;
}

std::optional<nlohmann::json> JsonFile::Parse(std::string_view text, const std::filesystem::path& file,
                                              std::string* error) {
  JsonFault fault;
  std::optional<nlohmann::json> value = ParseJson(text, fault);
  if (!value) Fail(error, Quoted(file) + ": " + fault.Describe());
  return value;
}

std::optional<nlohmann::json> JsonFile::ReadJson(const std::filesystem::path& file, std::string* error,
                                                 std::size_t maxBytes) {
  const std::optional<std::string> text = ReadText(file, error, maxBytes);
  if (!text) return std::nullopt;
  return Parse(*text, file, error);
}

bool JsonFile::WriteJson(const std::filesystem::path& file, const nlohmann::json& value, int indent,
                         std::string* error) {
  std::string text;
  try {
    // Dumped whole before any file is touched, so a value that cannot be written leaves the old
    // file as it was.
    text = value.dump(indent);
  } catch (const nlohmann::json::exception& e) {
    // Only text that is not UTF-8 fails here.
    return Fail(error, "Cannot write " + Quoted(file) + ": " + WithoutLibraryTag(e.what()));
  }
  return WriteText(file, text, error);
}

}  // namespace rt
