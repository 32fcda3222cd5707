#include "persistence/saving_system.h"

#include <cxxabi.h>

#include <cstdlib>
#include <string_view>
#include <system_error>

#include "runtime/core/log.h"
#include "runtime/storage/data_folder.h"
#include "runtime/storage/json_file.h"
#include "runtime/storage/set_aside.h"

namespace game {

namespace save_files {
namespace {

constexpr std::size_t kMaxSaveFileBytes = std::size_t{1} << 20;
// The "Loaded: " line quotes the file; a record's text is far shorter.
constexpr std::size_t kMaxLoggedBytes = 4096;
// Appended piece by piece: GCC 12 warns falsely about "'" + text once it is inlined.
std::string Quoted(const std::filesystem::path& file) {
  std::string out(1, '\'');
  out += file.string();
  out += '\'';
  return out;
}


// `fault` names the file and what is wrong with it.
void ReportDamage(const std::filesystem::path& file, const std::string& fault) {
  std::string error;
  const std::optional<std::filesystem::path> aside = rt::MoveAside(file, "damaged", error);
  if (!aside)
    rt::Log::Error("Save file " + fault + "; it could not be kept aside (" + error + ") and a new record is used");
  else
    rt::Log::Error("Save file " + fault + "; it was kept as " + Quoted(*aside) + " and a new record is used");
}

}  // namespace

std::string TypeFileName(const std::type_info& type) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : type.name();
  std::free(demangled);
  // The game's own records keep the plain names their files have always had.
  constexpr std::string_view kGameScope = "game::";
  if (name.starts_with(kGameScope)) name.erase(0, kGameScope.size());
  // "a::b::C" becomes "a.b.C" (built afresh: GCC 12 warns falsely about replace inlined here).
  std::string dotted;
  dotted.reserve(name.size());
  for (size_t i = 0; i < name.size(); ++i) {
    if (name.compare(i, 2, "::") == 0) {
      dotted += '.';
      ++i;
    } else {
      dotted += name[i];
    }
  }
  return dotted;
}

std::filesystem::path PathFor(const std::type_info& type) { return rt::DataFolder::File(TypeFileName(type)); }

bool Write(const std::filesystem::path& file, const nlohmann::json& record, int indent) {
  return rt::JsonFile::WriteJson(file, record, indent);
}

std::optional<nlohmann::json> Load(const std::filesystem::path& file) {
  if (!rt::JsonFile::Exists(file)) {
    rt::Log::Info("No save data to load");
    return std::nullopt;
  }
  // A record is a few members; a file far larger is not one, and is not read whole to find that out.
  std::error_code ec;
  if (const std::uintmax_t size = std::filesystem::file_size(file, ec); !ec && size > kMaxSaveFileBytes) {
    ReportDamage(file, Quoted(file) + " holds " + std::to_string(size) + " bytes, more than a record's " +
                           std::to_string(kMaxSaveFileBytes));
    return std::nullopt;
  }
  std::string error;
  const std::optional<std::string> text = rt::JsonFile::ReadText(file, &error, kMaxSaveFileBytes);
  if (!text) {
    rt::Log::Error(error + "; a new record is used");
    return std::nullopt;
  }
  rt::Log::Info("Loaded: " + rt::Shortened(*text, kMaxLoggedBytes));
  std::optional<nlohmann::json> parsed = rt::JsonFile::Parse(*text, file, &error);
  if (!parsed) {
    ReportDamage(file, error);
    return std::nullopt;
  }
  if (parsed->is_null()) return std::nullopt;
  if (!parsed->is_object()) {
    ReportDamage(file, Quoted(file) + " holds a JSON " + parsed->type_name() + ", not a record object");
    return std::nullopt;
  }
  return parsed;
}

void ReportMismatch(const std::filesystem::path& file, const char* member, const char* expected) {
  rt::Log::Warning("Save file " + Quoted(file) + ": member '" + member + "' is not " + expected +
                   "; it keeps its default");
}

}  // namespace save_files

}  // namespace game
