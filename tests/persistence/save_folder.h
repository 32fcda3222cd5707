#pragma once
// Points the data folder at a fresh temporary folder for one test.
#include <filesystem>
#include <string>

#include "runtime/storage/data_folder.h"
#include "support/temp_folder.h"

class SaveFolder {
 public:
  SaveFolder() { rt::DataFolder::Set(folder_.path()); }
  ~SaveFolder() { rt::DataFolder::Set({}); }
  SaveFolder(const SaveFolder&) = delete;
  SaveFolder& operator=(const SaveFolder&) = delete;

  std::filesystem::path operator/(const std::string& name) const { return folder_ / name; }
  const std::filesystem::path& path() const { return folder_.path(); }

 private:
  testing_support::TempFolder folder_;
};
